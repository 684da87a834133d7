// The test programs' network guard (net_guard.cpp): installed before main, it fails the running
// test for any request off this machine. A test that puts its own guard in place puts this one
// back with install_network_guard().
#pragma once

namespace test {

void install_network_guard();

}  // namespace test
