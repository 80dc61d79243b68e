/*
 * Supplies the default palette as one list that is built on the first call and shared by later
 * ones.
 */
#include "ColorPanelBtnColors.h"

// Row by row, eleven to a row: a grey ramp, then saturated and muted tones.
const QStringList& colorPanelBtnDefaultColors()
{
    // A function-local static is initialised once, even with several threads, and the returned
    // reference stays valid until program exit. Position matters: index 11, #00A2E9, starts the
    // second row of an eleven-column grid, so inserting or removing an entry moves all the colours
    // after it.
    static const QStringList colors = {
        "#FEFEFE", "#EEEEEF", "#DCDDDD", "#C9CACA", "#B6B6B7", "#A1A1A1", "#8B8B8C", "#757475", "#5F5D5D", "#474443", "#303030",
        "#00A2E9", "#009B4C", "#FFF000", "#E62129", "#E40082", "#B04B87", "#F08519", "#F4B3B3", "#897870", "#D2CDE6", "#A79CCB",
        "#758FC8", "#7C6FB0", "#9288B1", "#566892", "#5E5872", "#7789A4", "#008FD7", "#A0D9F6", "#B8CEDA", "#98AAB4", "#75838A",
        "#50585D", "#5B7877", "#4B8D7F", "#769C9B", "#5BA997", "#5FA776", "#62C3D0", "#56AAB7", "#B9CCBC", "#D5EAD8", "#A6D4AE",
        "#99A99C", "#9AA780", "#BCC774", "#BBC99A", "#ACCE22", "#D9E483", "#5F5C50", "#8B8979", "#B6B49E", "#B6B281", "#DED572",
        "#FFF582", "#FFF9B1", "#FFFCDB", "#B39B77", "#D59961", "#DAB96B", "#EF8641", "#F6AE45", "#F5B06E", "#FDD100", "#FBD7A3",
        "#89765B", "#AC6249", "#D0753B", "#EF8762", "#F5B193", "#FADAC9", "#AF8283", "#CF7771", "#FF696B", "#CF788A", "#E61D4C",
        "#EF8781", "#E95A6F", "#D49D9E", "#876474", "#AC6484", "#F4B5D0", "#D49EB6", "#B39FA8", "#D8C0CB", "#B3719D", "#CA5599",
        "#CD81B3", "#B593B3", "#D0A9CD", "#745E73", "#977B95", "#A878B1", "#A72185", "#934787", "#804E9A", "#7B5882", "#714588",
    };
    return colors;
}
