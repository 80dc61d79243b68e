#pragma once

#include <QByteArray>

// The built-in text of "chinese.h": CR LF between lines, none at the end.
namespace O_OAir724ChineseHeader {
QByteArray text();
}
