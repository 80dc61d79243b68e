#include "MainPage.h"

QList<MainPage>& MainPage::pages()
{
    // The PLC, Lua and WiFi pages append their entries here as they are
    // written; until then the window offers the device centre alone.
    static QList<MainPage> list;
    return list;
}
