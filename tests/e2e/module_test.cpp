/*
 * Loads the driver as a module at run time, has a host window create, establish and update a
 * renderer from it, and checks in each round that the count of live objects is back at its
 * starting value; a path with no module must give an error.
 */
#include <gtest/gtest.h>

#include "facade.h"

namespace {

// The module is found beside the test programs, as a host finds a driver.
std::string module_path() { return std::string("./") + QDV_MODULE_PATH; }

TEST(Module, LoadsCreatesEstablishesAndUnloadsRepeatedly) {
    const int64_t before = qk::live_counted_objects();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        qk::Driver_Module module(module_path());
        // Fatal, because the window below needs the module's entry.
        ASSERT_TRUE(module.loaded()) << module.error();
        {
            qk::Host_Window window(module.entry(), 32, 24);
            ASSERT_NE(window.renderer(), nullptr);
            window.options().set_buffer_depth(16);
            window.set_option("Use Mask", true);
            EXPECT_EQ(window.establish(), 0);
            EXPECT_NE(window.published_color_buffer(), nullptr);
            window.update_whole_window();
            EXPECT_EQ(window.display_calls().size(), 1u);
            // The driver's options are registered through the module too.
            EXPECT_NE(window.option("Max Active Lights"), nullptr);
            EXPECT_NE(window.option("Mask Cache", true), nullptr);
        }
        // The inner block has destroyed the window by now, while the module its renderer came from
        // is still loaded.
        EXPECT_EQ(qk::live_counted_objects(), before);
    }
}

TEST(Module, AMissingModuleReportsAnError) {
    qk::Driver_Module module("./no-such-driver.qdv");
    EXPECT_FALSE(module.loaded());
    EXPECT_FALSE(module.error().empty());
}

}  // namespace
