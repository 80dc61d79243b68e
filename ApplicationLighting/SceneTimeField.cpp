#include "SceneTimeField.h"

#include <QColor>

SceneTimeField::SceneTimeField(QQuickItem* parent)
    : O_OLineEditFrameAuto(parent)
{
    setColor(QColorConstants::Svg::white);
    setInputMask(QStringLiteral("00:00"));
    setText(QStringLiteral("00:00"));
}

// A masked field overwrites from the caret on: a click into the minutes
// followed by "0730" gave "00:07", the rest of the digits dropped without a
// sign, and the box then ran at a time nobody typed. Entered, the whole time
// is chosen, so typed digits replace it from the hours on; a click into the
// field once it has the focus still places the caret.
void SceneTimeField::focusInEvent(QFocusEvent* event)
{
    O_OLineEditFrameAuto::focusInEvent(event);
    selectAll();
}
