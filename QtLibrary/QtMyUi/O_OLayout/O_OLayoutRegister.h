#pragma once

// Registers the layout kit's QML types, each as a module named after the
// type, version 1.0 ("import O_OLayout 1.0").
void registerO_OLayoutTypes();
