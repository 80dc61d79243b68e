/*
 * Holds the pieces from which the exported Lua script is put together. The finished script is the
 * header followed by the program, whose %3 takes the start text, one button text per button and
 * the end text. The pieces are not complete Lua by themselves: the start opens a function that the
 * end closes, so their order matters.
 */
#include "O_OLvglLuaText.h"

// The script's fixed texts, line by line, as the module's firmware expects
// them. Leading blanks are part of the text.

const QString lvglLuaHeader = QStringLiteral(
    "--[[\n"
    "日期:%1\n"
    "大小:%2MB\n"
    "版本:%3\n"
    "]]\n");

// %1 and %2 stand twice and are filled alike: 800 and 480 give lvgl.init(800,480) and the same
// numbers in the log line.
const QString lvglLuaProgram = QStringLiteral(
    "\n"
    "_G.sys = require \"sys\"\n"
    "log.info(\"加载界面(%1,%2) \",lvgl.init(%1,%2))\n"
    "--uart.setup(2,115200)\n"
    "local ui = {}\n"
    "%3\n"
    "sys.run()\n");

// createImgBtn is a Lua local, so it must be defined before the task function that calls it. That
// function is left open here, with ui.page0 made for the buttons that follow.
const QString lvglLuaStart = QStringLiteral(
    "\n"
    "local btnStyle = lvgl.style_t()\n"
    "lvgl.style_init(btnStyle);\n"
    "lvgl.style_set_image_recolor_opa(btnStyle, lvgl.STATE_PRESSED, lvgl.OPA_30);\n"
    "lvgl.style_set_image_recolor(btnStyle, lvgl.STATE_PRESSED, lvgl.color_make(0x00, 0x00, 0x00));\n"
    "lvgl.style_set_text_color(btnStyle, lvgl.STATE_DEFAULT, lvgl.color_make(0x00, 0x00, 0x00));\n"
    "\n"
    "local function createImgBtn(parent, x, y, imgPress ,imgRelease, func)\n"
    "    local o = lvgl.imgbtn_create(parent, nil);\n"
    "    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_RELEASED, imgPress);\n"
    "    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_PRESSED, imgPress);\n"
    "    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_CHECKED_RELEASED, imgRelease);\n"
    "    lvgl.imgbtn_set_src(o, lvgl.BTN_STATE_CHECKED_PRESSED, imgRelease);\n"
    "    lvgl.obj_add_style(o, lvgl.IMGBTN_PART_MAIN, btnStyle);\n"
    "    lvgl.imgbtn_set_checkable(o, true);\n"
    "    lvgl.obj_set_pos(o,x,y);\n"
    "    lvgl.obj_set_event_cb(o, func)\n"
    "    local label = lvgl.label_create(o, nil);\n"
    "    lvgl.label_set_text(label, \"Button我是按钮\");\n"
    "end\n"
    "\n"
    "sys.taskInit(function ()\n"
    "ui.page0 = lvgl.obj_create(nil, nil)\n");

// %%x and %%y are replaced as plain text, not by arg().
const QString lvglLuaButton = QStringLiteral(
    "\n"
    "            createImgBtn(ui.page0,%%x,%%y,\"/img/imgbtn11.png\",\"/img/imgbtn22.png\",function(obj, event)\n"
    "                    if(event == lvgl.EVENT_CLICKED) then\n"
    "                            print(\"Clicked\\n\")\n"
    "                            uart.write(2,'hello world!')\n"
    "                    end\n"
    "                end)\n"
    "        ");

// The page is loaded after its buttons exist; the loop then keeps the task from ending.
const QString lvglLuaEnd = QStringLiteral(
    "\n"
    "    lvgl.scr_load(ui.page0)\n"
    "    while true do\n"
    "            sys.wait(1000)\n"
    "    end\n"
    "end)\n");
