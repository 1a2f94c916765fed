// The main of the Win32 GUI tests: the process declares its DPI awareness before the first
// window, as the program does.
#include <gtest/gtest.h>

#include "platform/win32/win32_windowing_system.h"

int main(int argc, char** argv) {
    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
