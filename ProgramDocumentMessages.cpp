/*
 * Connects the document's and the menu's signals to the application object: messages go to
 * popUpMessage or autoBottom, and the change mark is worked into the main window's current title.
 * A null document or menu is left out.
 */
#include "ProgramDocumentMessages.h"

#include "Application.h"
#include "O_OPLCDevice.h"
#include "O_OTaskMenu.h"

#include <QQuickWindow>

void connectProgramDocument(O_OPLCDevice* document, O_OTaskMenu* menu, Application* application)
{
    if (!application)
        return;
    if (document) {
        // The application as context makes Qt run the lambda in its thread, queued when the signal
        // comes from another. A second call would connect again and show each message twice.
        QObject::connect(document, &O_OPLCDevice::message, application,
                         [application](int type, const QString& text) { application->popUpMessage(type, text); });
        // The document works in worker thread 0; the title is the GUI's.
        QObject::connect(document, &O_OPLCDevice::titleMarkChanged, application, [application](bool marked) {
            if (!application->mainWindow)
                return;
            const QString title = application->mainWindow->title();
            application->mainWindow->setTitle(marked ? O_OPLCDevice::markedTitle(title)
                                                     : O_OPLCDevice::unmarkedTitle(title));
        });
    }
    if (menu)
        QObject::connect(menu, &O_OTaskMenu::message, application, &Application::autoBottom);
}
