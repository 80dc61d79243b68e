#pragma once

class QQuickTextInput;

// The settings every one-line field of the kit starts with: mouse selection
// that survives losing focus, left and vertically centred text, the accent
// colour for selected text.
class O_OInputSettings
{
public:
    O_OInputSettings() = delete;

    static constexpr int leftPadding = 6;
    static constexpr int implicitHeight = 100;

    static void apply(QQuickTextInput* input, bool withImplicitHeight = true);
};
