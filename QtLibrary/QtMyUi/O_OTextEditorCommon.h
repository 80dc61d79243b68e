#pragma once

class QQuickTextField;
class QQuickRectangle;
class O_OTextLeftAuto;

// Set-up and font rules shared by the two single-line editors.
namespace O_OTextEditorCommon {
// Steps 1-3 and 6 of the editors' construction: paddings, alignment and
// colours, the placeholder item; returns the background rectangle (not yet
// styled).
QQuickRectangle* setUp(QQuickTextField* editor, O_OTextLeftAuto** placeholder);
// Font size from the height, for the editor and its placeholder; not above
// `largest` where that is set (> 0).
void applyFirstFont(QQuickTextField* editor, O_OTextLeftAuto* placeholder, int largest = 0);
// One step of one pixel towards a font that fits; `lengthT` is the editor's
// memory of the text length at the last step. The text grows up to
// `largest` where that is set (> 0), and shrinks below it to fit.
void fitFont(QQuickTextField* editor, int& lengthT, int largest = 0);
}
