// Creating the windows in order and handing the dialogs to the main window.
#include "app_windows.h"

namespace mirelda {

AppWindows::AppWindows(const QString& programFolder)
{
    main = std::make_unique<TfrmMain>(programFolder);
    TfrmMain* window = main.get();
    setup = std::make_unique<TfrmSetup>(
        window->flow(), [window](const QString& name) { window->LoadTileSet(name); }, window);
    results = std::make_unique<TfrmResults>(window->flow(), window);
    type = std::make_unique<TfrmType>(window);
    type->setProgramFolder(window->programFolder());
    window->setDialogs(setup.get(), results.get(), type.get());
}

AppWindows::~AppWindows()
{
    // Dialogs first: they hold the flow that dies with the main window.
    type.reset();
    results.reset();
    setup.reset();
    main.reset();
}

} // namespace mirelda
