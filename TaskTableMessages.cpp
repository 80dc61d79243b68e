/*
 * Connects message signals of the task tables and the attribute panel to the application's message
 * functions.
 */
#include "TaskTableMessages.h"

#include "Application.h"
#include "O_OAttributeTableModel.h"
#include "O_OTaskTableHost.h"

void connectTaskTableMessages(O_OTaskTableHost* host, Application* application)
{
    if (!host || !application)
        return;
    // The application is the context object, so the lambda's captured pointer is not used after
    // its destruction.
    QObject::connect(host, &O_OTaskTableHost::rowLimitMessage, application,
                     [application](const QString& text) {
                         application->messageMode = 0;
                         application->popUpMessage(0, text);
                     });
    // Each further call would add a second connection and repeat the message.
    QObject::connect(host, &O_OTaskTableHost::modeMessage, application, &Application::autoBottom);
}

void connectAttributeMessages(O_OAttributeTableModel* panel, Application* application)
{
    if (!panel || !application)
        return;
    QObject::connect(panel, &O_OAttributeTableModel::message, application, &Application::autoBottom);
}
