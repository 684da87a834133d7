// Leak reports from inside the GL driver are matched by tools/lsan.supp only while the driver
// is still loaded when the process ends, and SDL unloads it when a window closes (the report
// then names "<unknown module>"). Tests that open windows call this once one is open: every
// library loaded at that point stays loaded until the process ends.
#pragma once
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace test {

inline void keep_loaded_libraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace test
