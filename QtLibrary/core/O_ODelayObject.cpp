#include "O_ODelayObject.h"

O_ODelayObject::O_ODelayObject(QObject* parent)
    : QObject(parent)
{
}

void O_ODelayObject::initial()
{
    if (m_initialised)
        return;
    // Set first, so a doInitial that ends up calling initial() again does not recurse.
    m_initialised = true;
    doInitial();
}
