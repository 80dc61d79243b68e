/*
 * Keeps a hidden label with the same text and box as the input. A text change goes to the label,
 * whose fontInfoChanged then brings its scaled font back to the input.
 */
#include "O_OLineEditAuto.h"

#include "O_OColors.h"
#include "O_OInputSettings.h"
#include "O_OTextAutoLeft.h"
#include "O_OUi.h"

namespace {
constexpr int measureFloor = 10;
constexpr int measureCeiling = 65535;
}

O_OLineEditAuto::O_OLineEditAuto(QQuickItem* parent)
    : QQuickTextInput(parent)
{
    // Matches O_OInputSettings::apply except that the left padding is left alone; wrapping is
    // added below.
    setSelectByMouse(true);
    setImplicitHeight(O_OInputSettings::implicitHeight);
    setPersistentSelection(true);
    setHAlign(AlignLeft);
    setVAlign(AlignVCenter);
    setSelectionColor(materialPinkColor);
    setWrapMode(WrapAtWordBoundaryOrAnywhere);

    measure = new O_OTextAutoLeft(measureFloor, measureCeiling);
    O_OUi::setParentAnchorsFill(measure, this);
    // The label only measures; shown, it would draw the text a second time.
    measure->setVisible(false);
    connect(measure, &QQuickText::fontInfoChanged, this, &O_OLineEditAuto::refreshFontSize);
    connect(this, &QQuickTextInput::textChanged, this, [this] {
        if (measure->text() != text())
            measure->setText(text());
    });
}

void O_OLineEditAuto::refreshFontSize()
{
    setFont(measure->scaledFont());
}
