// GLSL sources of the drawing back end, written to the GLES 3.0 subset: the back end puts
// "#version 330 core" or "#version 300 es" (with precision lines) in front of each.
// Private to platform/render.
#pragma once

namespace eng::shaders {

// Draws the sky, lit or unlit meshes, particles, trails, world text and the screen UI, then copies
// the finished view to the screen, as pairs of vertex and fragment sources. A pair is linked by
// the names of its varyings, so an out and its matching in must change together. Blended shaders
// output colour already multiplied by alpha, and additive ones output zero alpha. Meshes work out
// fog per pixel, while particles and trails interpolate it from their vertices. This limit must
// equal the literal 32 that sizes the shadow arrays in lit_fs, whose valid indices are therefore 0
// to 31.
inline constexpr int k_max_shadows = 32;

// Sky: a full-screen triangle, the camera's background colour above, the fog colour at the
// horizon, a slightly deeper tone of it below. It lies on the far plane and is drawn after
// the opaque meshes with the depth test, so only the pixels nothing covers are shaded.
inline constexpr const char* sky_vs = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// In perspective the pixel is unprojected at the near and far planes, and the height of the ray
// between them picks the colour. Orthographic rays are all parallel and would give one flat
// colour, so screen height stands in, from -0.5 to 0.5. Both branches of the mix give u_horizon at
// t = 0, which hides the seam. The top colour is reached in full at t = 0.6, about 37 degrees up,
// and the bottom one at t = -0.5.
inline constexpr const char* sky_fs = R"(
in vec2 v_ndc;
out vec4 frag;
uniform mat4 u_inv_view_proj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_ortho;
void main() {
    float t;
    if (u_ortho > 0.5) {
        t = v_ndc.y * 0.5;
    } else {
        vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
        vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
        vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
        t = dir.y;
    }
    vec3 col = t > 0.0 ? mix(u_horizon, u_top, pow(smoothstep(0.0, 0.6, t), 0.75))
                       : mix(u_horizon, u_bottom, smoothstep(0.0, 0.5, -t));
    frag = vec4(col, 1.0);
}
)";

// Meshes, instanced: model matrix, normal matrix (column 0's w: receives shadows), colour
// and texture placement per instance.
inline constexpr const char* lit_vs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_n0;
layout(location = 8) in vec4 i_n1;
layout(location = 9) in vec4 i_n2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_st;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_receive;
void main() {
    vec4 w = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = mat3(i_n0.xyz, i_n1.xyz, i_n2.xyz) * a_normal;
    v_uv = a_uv * i_st.xy + i_st.zw;
    v_color = i_color;
    v_receive = i_n0.w;
    gl_Position = u_view_proj * w;
}
)";
// Shadows and fog follow the lighting branch, so unlit meshes get them too. Blended textures are
// divided by their alpha because they arrive premultiplied, and the output multiplies it back.
// Tile lists are read byte by byte: pixel (40, 20) is in tile (2, 1), whose list starts at texel
// 8, and entry k = 5 is the green channel of texel 9. Adding 0.5 after scaling by 255 rounds the
// normalised byte back to its integer. The cheap sphere test runs before the rotation. Shadows
// multiply, so two at half strength leave a quarter of the light. The distance fade starts 65% of
// the way from near to far.
inline constexpr const char* lit_fs = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_receive;
out vec4 frag;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_pos;
uniform vec4 u_fog;  // start, end, on, 0
uniform vec3 u_fog_color;
uniform int u_unlit;
uniform int u_textured;
uniform int u_blend;  // 0 opaque, 1 alpha, 2 additive
uniform sampler2D u_tex;
uniform sampler2D u_shadow_tiles;  // per 16-pixel tile: count, then shadow indices (see shadow_tiles.h)
uniform float u_shadow_inner;
uniform vec4 u_shadow_a[32];  // position, strength
uniform vec4 u_shadow_b[32];  // world-to-projector rotation (quaternion)
uniform vec4 u_shadow_c[32];  // near, far, half extents (orthographic) or their slopes
uniform vec4 u_shadow_d[32];  // squared reach (negative: perspective), forward axis
vec3 qrot(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec4 albedo = v_color;
    if (u_textured != 0) {
        vec4 t = texture(u_tex, v_uv);
        albedo.rgb *= u_blend == 0 ? t.rgb : t.rgb / max(t.a, 1e-3);
        albedo.a *= t.a;
    }
    vec3 col = albedo.rgb;
    if (u_unlit == 0) {
        float ndl = dot(n, -u_light_dir);
        // Wrapped diffuse keeps the shaded sides coloured, the look of flat bright toys.
        // Balanced so a face turned to the light shows its colour as authored and faces away
        // keep about half of it, with no channel clipping on the way.
        float diffuse = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
        vec3 view = normalize(u_camera_pos - v_world);
        vec3 h = normalize(view - u_light_dir);
        float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.2 * step(0.0, ndl);
        float sky = 0.5 + 0.5 * n.y;
        col = albedo.rgb * (u_ambient * (0.7 + 0.3 * sky) + u_light_color * (diffuse * 0.6)) + u_light_color * spec;
    }
    float shade = 1.0;
    if (v_receive > 0.5) {
        ivec2 tile = ivec2(gl_FragCoord.xy) / 16;
        tile.x *= 4;
        int count = int(texelFetch(u_shadow_tiles, tile, 0).x * 255.0 + 0.5);
        for (int k = 1; k <= count; ++k) {
            vec4 ids = texelFetch(u_shadow_tiles, ivec2(tile.x + k / 4, tile.y), 0);
            int i = int(ids[k - (k / 4) * 4] * 255.0 + 0.5);
            vec3 dw = v_world - u_shadow_a[i].xyz;
            if (dot(dw, dw) > abs(u_shadow_d[i].x)) continue;  // outside the volume's sphere
            vec3 l = qrot(u_shadow_b[i], dw);
            vec4 c = u_shadow_c[i];
            if (l.z < c.x || l.z > c.y) continue;
            vec2 ext = u_shadow_d[i].x > 0.0 ? c.zw : c.zw * l.z;
            float r = length(l.xy / max(ext, vec2(1e-4)));
            float blob = 1.0 - smoothstep(u_shadow_inner, 1.0, r);
            float fade = 1.0 - smoothstep(mix(c.x, c.y, 0.65), c.y, l.z);
            float facing = clamp(dot(n, -u_shadow_d[i].yzw) * 3.0, 0.0, 1.0);
            shade *= 1.0 - u_shadow_a[i].w * blob * fade * facing;
        }
    }
    col *= shade;
    if (u_fog.z > 0.5) {
        float f = clamp((length(v_world - u_camera_pos) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0);
        col = mix(col, u_fog_color, f * f * (3.0 - 2.0 * f));
    }
    if (u_blend == 0) frag = vec4(col, 1.0);
    else if (u_blend == 1) frag = vec4(col * albedo.a, albedo.a);
    else frag = vec4(col * albedo.a, 0.0);
}
)";

// Particles: camera-facing quads, instanced; soft round dots unless textured.
inline constexpr const char* particle_vs = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec3 u_camera_pos;
uniform vec4 u_fog;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
void main() {
    vec3 w = i_pos_size.xyz + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * (i_pos_size.w * 0.5);
    v_uv = a_corner;
    v_color = i_color;
    float f = clamp((length(w - u_camera_pos) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0);
    v_fog = u_fog.z > 0.5 ? f : 0.0;
    gl_Position = u_view_proj * vec4(w, 1.0);
}
)";
inline constexpr const char* particle_fs = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
out vec4 frag;
uniform int u_textured;
uniform int u_additive;
uniform sampler2D u_tex;
uniform vec3 u_fog_color;
void main() {
    float a;
    vec3 rgb = v_color.rgb;
    if (u_textured != 0) {
        vec4 t = texture(u_tex, v_uv * 0.5 + 0.5);
        a = t.a;
        rgb *= t.rgb / max(t.a, 1e-3);
    } else {
        float r = length(v_uv);
        a = 1.0 - smoothstep(0.35, 1.0, r);
    }
    a *= v_color.a;
    if (a <= 0.002) discard;
    if (u_additive != 0) {
        frag = vec4(rgb * a * (1.0 - v_fog), 0.0);
    } else {
        rgb = mix(rgb, u_fog_color, v_fog);
        frag = vec4(rgb * a, a);
    }
}
)";

// Trails: strips built on the CPU in world space.
inline constexpr const char* trail_vs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform vec4 u_fog;
out vec4 v_color;
out float v_fog;
void main() {
    v_color = a_color;
    float f = clamp((length(a_pos - u_camera_pos) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0);
    v_fog = u_fog.z > 0.5 ? f : 0.0;
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";
// Fog acts differently in the two modes: an alpha-blended trail turns towards the fog colour, an
// additive one fades to nothing. With a red of 1, alpha 0.5 and fog 0.25, the additive branch
// outputs a red of 0.375 and alpha 0, so a premultiplied blend adds it without darkening what lies
// behind.
inline constexpr const char* trail_fs = R"(
in vec4 v_color;
in float v_fog;
out vec4 frag;
uniform vec3 u_fog_color;
uniform int u_additive;
void main() {
    vec3 rgb = mix(v_color.rgb, u_fog_color, v_fog);
    frag = u_additive != 0 ? vec4(v_color.rgb * v_color.a * (1.0 - v_fog), 0.0) : vec4(rgb * v_color.a, v_color.a);
}
)";

// 3D text: distance-field glyphs in world space, edges sharpened by screen derivatives, and
// emoji pictures.
inline constexpr const char* text_vs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_pos, 1.0);
}
)";
// The texture stores the outline at 0.5, and d turns that into a signed distance, positive inside:
// a sample of 0.75 with a spread of 8 gives 4. Dividing by fwidth expresses it in screen pixels,
// so the edge ramp stays about one pixel wide at any distance or text size, and the outline itself
// gets half coverage. The floor on w avoids dividing by zero where d is constant. Pictures keep
// their own colours and take only the alpha of v_color.
inline constexpr const char* text_fs = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 frag;
uniform sampler2D u_tex;
uniform float u_spread;
uniform int u_picture;  // an emoji picture (premultiplied colour), not a glyph
void main() {
    if (u_picture != 0) {
        frag = texture(u_tex, v_uv) * v_color.a;
        if (frag.a <= 0.002) discard;
        return;
    }
    float d = (texture(u_tex, v_uv).r - 0.5) * 2.0 * u_spread;
    float w = max(fwidth(d), 1e-3);
    float a = clamp(d / w + 0.5, 0.0, 1.0) * v_color.a;
    if (a <= 0.002) discard;
    frag = vec4(v_color.rgb * a, a);
}
)";

// The screen UI (Canvas2D vertices, reference pixels).
inline constexpr const char* ui_vs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
uniform vec2 u_view;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = vec4(a_pos / u_view * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The x of v_params selects the mode and gives the other three components their meaning. Mode 0
// tints a premultiplied picture. Mode 1 draws a distance-field glyph with spread z, where a
// positive y moves the edge outwards and thickens the shape. Any other value draws a rounded box
// of half size yz and corner radius w, with v_uv measured from its centre. For half size (50, 20)
// and radius 8, the point (50, 0) gives q = (8, -12) and d = 0, exactly on the edge, so its
// coverage is 0.5. Here d is negative inside, the opposite of mode 1.
inline constexpr const char* ui_fs = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
out vec4 frag;
uniform sampler2D u_tex;
void main() {
    int mode = int(v_params.x + 0.5);
    vec4 c = v_color;
    if (mode == 0) {
        vec4 t = texture(u_tex, v_uv);
        frag = vec4(t.rgb * c.rgb, t.a) * c.a;
    } else if (mode == 1) {
        float d = (texture(u_tex, v_uv).r - 0.5) * 2.0 * v_params.z + v_params.y;
        float w = max(fwidth(d), 1e-3);
        float a = clamp(d / w + 0.5, 0.0, 1.0) * c.a;
        frag = vec4(c.rgb * a, a);
    } else {
        vec2 h = v_params.yz;
        float r = v_params.w;
        vec2 q = abs(v_uv) - (h - vec2(r));
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
        float w = max(fwidth(d), 1e-3);
        float a = clamp(0.5 - d / w, 0.0, 1.0) * c.a;
        frag = vec4(c.rgb * a, a);
    }
}
)";

// Presenting the 3D view: one triangle over the letterboxed viewport copies the view's pixels,
// averaging the samples of a multisampled view (what a resolving blit does). Desktop GL only:
// GLES 3.0 has no multisampled textures and keeps the blit. On a software rasteriser this
// small shader compiles in a fraction of the time the GL's own blit shaders take.
inline constexpr const char* present_vs = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Texels are copied one to one with no filtering, so the view must be as large as the viewport it
// fills. Subtracting u_offset maps the viewport's corner to texel 0: with an offset of 100, the
// pixel centre 100.5 becomes 0.5 and truncates to 0. The paired vertex shader needs no vertex
// buffer, as indices 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which cover the
// screen.
inline constexpr const char* present_fs = R"(
out vec4 frag;
uniform sampler2D u_view;
uniform vec2 u_offset;
void main() {
    frag = texelFetch(u_view, ivec2(gl_FragCoord.xy - u_offset), 0);
}
)";
// u_samples must match the texture's sample count and be at least 1: a smaller number leaves
// samples out of the average, a larger one reads samples that do not exist, and zero divides by
// zero. With four samples of which one is white and the rest black, the pixel comes out a quarter
// bright.
inline constexpr const char* present_ms_fs = R"(
out vec4 frag;
uniform sampler2DMS u_view;
uniform vec2 u_offset;
uniform int u_samples;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy - u_offset);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < u_samples; ++i) sum += texelFetch(u_view, p, i);
    frag = sum / float(u_samples);
}
)";

}  // namespace eng::shaders
