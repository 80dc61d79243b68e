#pragma once

// Registers the LVGL designer's QML delegate types and its pictures, once
// however often it is called.
void registerO_OLvglDesignerTypes();
