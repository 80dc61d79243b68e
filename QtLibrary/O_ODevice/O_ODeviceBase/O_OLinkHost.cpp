/*
 * Makes the single host on first use; without a message function, text is dropped.
 */
#include "O_OLinkHost.h"

O_OLinkHost& O_OLinkHost::i()
{
    static O_OLinkHost host;
    return host;
}

void O_OLinkHost::say(const QString& text)
{
    if (i().message)
        i().message(text);
}
