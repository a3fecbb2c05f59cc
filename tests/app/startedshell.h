#pragma once

// A main window after the administrator's log-in on a fresh database, filled
// first by the test when it needs rows.

#include "shellfixture.h"
#include "testworld.h"

#include <functional>
#include <memory>

namespace brevanta::shelltest
{

struct StartedShell {
    TestWorld world;
    DataModule *dmod;
    std::unique_ptr<MainWindow> fm;
    explicit StartedShell(const std::function<void(TestWorld &)> &fill = {})
    {
        dmod = &world.openData();
        if (fill)
            fill(world);
        dmod->loadData();
        fm = startShell(*dmod, QStringLiteral("admin"), QString());
        world.prompter.clear();
    }
};

} // namespace brevanta::shelltest
