#pragma once
// A launcher in its own temporary working folder, with the world outside its window replaced:
// recorded message boxes, and counters for starting the game, the updater and the end path.
#include "fake_boxes.h"
#include "launcher/qt/launcher_app.h"
#include "work_folder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

struct LauncherUnderTest {
    WorkFolder folder;
    FakeBoxes boxes;
    int gameStarts = 0;
    int updaterRuns = 0;
    bool updaterReplaces = false;  // what the updater reports: the program was replaced
    int ends = 0;
    QWidget* updaterParent = nullptr;
    std::unique_ptr<LauncherApp> app;

    LauncherUnderTest()
    {
        LauncherHooks hooks;
        hooks.boxes = &boxes;
        hooks.startGame = [this] { ++gameStarts; return false; };
        hooks.runUpdater = [this](QWidget* parent) { ++updaterRuns; updaterParent = parent; return updaterReplaces; };
        hooks.end = [this] { ++ends; };
        app = std::make_unique<LauncherApp>(hooks);
    }
    ~LauncherUnderTest()
    {
        app.reset();
        DeleteReplacedWindows();
    }

    LauncherWindow* Window() const { return app->Window(); }

    // Clicks the button with this id in the window as it is now.
    void Click(int id)
    {
        auto* button = Window()->ControlAs<QAbstractButton>(id);
        if (button != nullptr) button->click();
        DeleteReplacedWindows();
    }

    static void DeleteReplacedWindows()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
