#pragma once

class Application;
class O_OPLCDevice;
class O_OTaskMenu;

// Sends what the program document and the settings menu tell the user to the
// bottom message window, and keeps the "*" of unsaved changes on the main
// window's title. Call once after the PLC page made its document.
void connectProgramDocument(O_OPLCDevice* document, O_OTaskMenu* menu, Application* application);
