import QtQml 2.15

// A user's conversion formula in y, made a function of the reading: only
// the characters a formula needs are kept, y becomes the reading.
QtObject {
    id: calculation
    property string formula: ""
    property QtObject script: null
    // Why the last formula could not be made a function; empty when it could.
    property string error: ""

    function calculate(value) {
        return script ? script.calculate(value) : undefined
    }

    onFormulaChanged: {
        if (formula === "")
            return
        var expression = dataAdmin.limitJavaScript(formula).replace(/y/g, "value")
        if (script)
            script.destroy()
        script = null
        try {
            script = Qt.createQmlObject("import QtQml 2.15; QtObject { function calculate(value) { return ("
                                        + expression + ") } }", calculation, "O_OCalculation")
            error = ""
        } catch (e) {
            error = e.message !== undefined ? e.message : String(e)
        }
    }
}
