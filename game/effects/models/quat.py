# Quaternion helpers for make_characters.py in the engine's convention (glm numbers, Euler applied z, then x, then y).
import math
def qmul(a, b):
    aw, ax, ay, az = a; bw, bx, by, bz = b
    return (aw*bw - ax*bx - ay*by - az*bz,
            aw*bx + ax*bw + ay*bz - az*by,
            aw*by - ax*bz + ay*bw + az*bx,
            aw*bz + ax*by - ay*bx + az*bw)
def axis_angle(axis, deg):
    r = math.radians(deg) / 2
    s = math.sin(r)
    return (math.cos(r), axis[0]*s, axis[1]*s, axis[2]*s)
def euler(x, y, z):
    return qmul(axis_angle((0,1,0), y), qmul(axis_angle((1,0,0), x), axis_angle((0,0,1), z)))
def qconj(q): return (q[0], -q[1], -q[2], -q[3])
def qrot(q, v):
    p = (0, v[0], v[1], v[2])
    r = qmul(qmul(q, p), qconj(q))
    return (r[1], r[2], r[3])
def mat(q):
    w, x, y, z = q
    return [[1-2*(y*y+z*z), 2*(x*y-w*z), 2*(x*z+w*y)],
            [2*(x*y+w*z), 1-2*(x*x+z*z), 2*(y*z-w*x)],
            [2*(x*z-w*y), 2*(y*z+w*x), 1-2*(x*x+y*y)]]
def to_euler(q):
    m = mat(q)
    # R = Ry(b) Rx(a) Rz(c): m[1][2] = -sin(a)
    sa = max(-1.0, min(1.0, -m[1][2]))
    a = math.degrees(math.asin(sa))
    if abs(sa) < 0.99999:
        b = math.degrees(math.atan2(m[0][2], m[2][2]))
        c = math.degrees(math.atan2(m[1][0], m[1][1]))
    else:
        b = math.degrees(math.atan2(-m[2][0], m[0][0])); c = 0.0
    return (a, b, c)
def norm(v):
    l = math.sqrt(sum(c*c for c in v)); return tuple(c/l for c in v)
def cross(a, b): return (a[1]*b[2]-a[2]*b[1], a[2]*b[0]-a[0]*b[2], a[0]*b[1]-a[1]*b[0])
def from_basis(xa, ya, za):
    m = [[xa[0], ya[0], za[0]], [xa[1], ya[1], za[1]], [xa[2], ya[2], za[2]]]
    tr = m[0][0] + m[1][1] + m[2][2]
    if tr > 0:
        s = math.sqrt(tr + 1) * 2
        return (0.25*s, (m[2][1]-m[1][2])/s, (m[0][2]-m[2][0])/s, (m[1][0]-m[0][1])/s)
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = math.sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2
        return ((m[2][1]-m[1][2])/s, 0.25*s, (m[0][1]+m[1][0])/s, (m[0][2]+m[2][0])/s)
    if m[1][1] > m[2][2]:
        s = math.sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2
        return ((m[0][2]-m[2][0])/s, (m[0][1]+m[1][0])/s, 0.25*s, (m[1][2]+m[2][1])/s)
    s = math.sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2
    return ((m[1][0]-m[0][1])/s, (m[0][2]+m[2][0])/s, (m[1][2]+m[2][1])/s, 0.25*s)
def look(forward, up=(0,1,0)):
    """Rotation whose +z is forward and +y is as close to up as possible."""
    f = norm(forward)
    r = cross(up, f)
    if sum(c*c for c in r) < 1e-9: r = cross((0,0,1) if abs(f[2]) < 0.9 else (1,0,0), f)
    r = norm(r); u = cross(f, r)
    return from_basis(r, u, f)
def y_to(d, hint=(0,0,1)):
    """Rotation whose +y points along d."""
    d = norm(d)
    if abs(sum(a*b for a, b in zip(d, hint))) > 0.95: hint = (1,0,0)
    z = norm(cross(cross(d, hint), d))  # perpendicular to d, near hint
    x = cross(d, z)
    return from_basis(x, d, z)
def e_of(q): return tuple(round(v, 3) + 0.0 for v in to_euler(q))
if __name__ == "__main__":
    import random
    for _ in range(1000):
        e = (random.uniform(-89, 89), random.uniform(-180, 180), random.uniform(-180, 180))
        q = euler(*e); e2 = to_euler(q); q2 = euler(*e2)
        assert abs(abs(sum(a*b for a, b in zip(q, q2))) - 1) < 1e-9, (e, e2)
    assert all(abs(a-b) < 1e-9 for a, b in zip(qrot(euler(0,0,90), (0,1,0)), (-1,0,0)))
    assert all(abs(a-b) < 1e-9 for a, b in zip(qrot(euler(0,-90,0), (1,0,0)), (0,0,1)))
    assert all(abs(a-b) < 1e-9 for a, b in zip(qrot(euler(-90,0,0), (0,0,1)), (0,1,0)))
    q = y_to((0.3, 0.5, -0.8)); v = qrot(q, (0,1,0)); assert all(abs(a-b) < 1e-9 for a, b in zip(v, norm((0.3,0.5,-0.8))))
    q = look((0.2,-0.3,1)); assert all(abs(a-b) < 1e-9 for a, b in zip(qrot(q,(0,0,1)), norm((0.2,-0.3,1))))
    print("ok")
