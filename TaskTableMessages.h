#pragma once

class Application;
class O_OAttributeTableModel;
class O_OTaskTableHost;

// Sends the task tables' messages to the bottom message window: the row
// limit first sets the message mode back to 0 and shows as type 0; a refused
// paste shows with the type the message mode asks. Call once after the PLC
// page has made its tables' host.
void connectTaskTableMessages(O_OTaskTableHost* host, Application* application);

// Sends the attribute panel's refusals (a choice it cannot write) to the
// bottom message window, with the type the message mode asks.
void connectAttributeMessages(O_OAttributeTableModel* panel, Application* application);
