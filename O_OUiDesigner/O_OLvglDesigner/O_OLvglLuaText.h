#pragma once

#include <QString>

// The fixed texts of the exported Lua script (O_OLvglLuaText.cpp).
extern const QString lvglLuaHeader;
extern const QString lvglLuaProgram;
extern const QString lvglLuaStart;
extern const QString lvglLuaButton;
extern const QString lvglLuaEnd;
