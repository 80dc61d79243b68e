<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Tr</name>
    <message>
        <source>MirKorvane</source>
        <translation>明科维</translation>
    </message>
    <message>
        <source>Korvane</source>
        <translation>科维</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Main Task</source>
        <translation>主程序</translation>
    </message>
    <message>
        <source>ScanType</source>
        <translation>扫描型</translation>
    </message>
    <message>
        <source>Dater</source>
        <translation>定日历</translation>
    </message>
    <message>
        <source>ShortcutVariable</source>
        <translation>快捷变量</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>Simulate</source>
        <translation>模拟</translation>
    </message>
    <message>
        <source>not available yet</source>
        <translation>暂不可用</translation>
    </message>
    <message>
        <source>Stp</source>
        <translation>停</translation>
    </message>
    <message>
        <source>Rn</source>
        <translation>启</translation>
    </message>
    <message>
        <source>Def</source>
        <translation>默</translation>
    </message>
    <message>
        <source>Wrk</source>
        <translation>运</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>工作</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Mistake</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Postscript</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Digit</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>管理</translation>
    </message>
    <message>
        <source>Initial</source>
        <translation>初始</translation>
    </message>
    <message>
        <source>Exist</source>
        <translation>存在</translation>
    </message>
    <message>
        <source>Contain</source>
        <translation>包含</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空格</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>不是</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Not have</source>
        <translation>没有</translation>
    </message>
    <message>
        <source>Can</source>
        <translation>可以</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>包</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Check Code</source>
        <translation>校验码</translation>
    </message>
    <message>
        <source>Overtime</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>Please</source>
        <translation>请</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总共</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>is</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>NonEmpty</source>
        <translation>非空</translation>
    </message>
    <message>
        <source>Calculation</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>加</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>减</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乘</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Confirm to delete this device</source>
        <translation>确认删除此设备</translation>
    </message>
    <message>
        <source>The length of IMEI code is 15 bits.</source>
        <translation>IMEI码长度为15位。</translation>
    </message>
    <message>
        <source>If it is lower than 6 digits the password will be cleared</source>
        <translation>低于6位则清空密码</translation>
    </message>
    <message>
        <source>Task21 is composed of ordinary group (00 ~ 17), scanning group (18), fixed calendar (20) and shortcut variable (21).</source>
        <translation>程序21是由普通组(00~17)、扫描组(18)、定日历(20)和快捷变量(21)组成。</translation>
    </message>
    <message>
        <source>Task65 is composed of ordinary group (00~59), scanning group (60~62), fixed calendar (64) and shortcut variable (65).</source>
        <translation>程序65是由普通组(00~59)、扫描组(60~62)、定日历(64)和快捷变量(65)组成。</translation>
    </message>
    <message>
        <source>It is detected that the PLC is Task21, and the file type is automatically set to Task21</source>
        <translation>检测到PLC为程序21,自动将文件类型设置为程序21</translation>
    </message>
    <message>
        <source>It is detected that the PLC is Task65, and the file type is automatically set to Task65</source>
        <translation>检测到PLC为程序65,自动将文件类型设置为程序65</translation>
    </message>
    <message>
        <source>It is detected that the PLC is Task21 and the current file type is Task65. Do you want to convert the file to Task21?</source>
        <translation>检测到PLC为程序21,当前文件类型程序65,是否将文件转换为程序21?</translation>
    </message>
    <message>
        <source>It is detected that the PLC is Task65 and the current file type is Task21. Do you want to convert the file to Task65?</source>
        <translation>检测到PLC为程序65,当前文件类型程序21,是否将文件转换为程序65?</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Revolve</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Rev Speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>模拟</translation>
    </message>
    <message>
        <source>Line Number</source>
        <translation>行号</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>编程</translation>
    </message>
    <message>
        <source>WifiDirect</source>
        <translation>Wifi直连</translation>
    </message>
    <message>
        <source>If none, don't need to fill in</source>
        <translation>无则不用填</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>TrashCan</source>
        <translation>回收站</translation>
    </message>
    <message>
        <source>Point Device</source>
        <translation>指定设备</translation>
    </message>
    <message>
        <source>Detect Connection</source>
        <translation>检测连接</translation>
    </message>
    <message>
        <source>Download Current</source>
        <translation>下载当前</translation>
    </message>
    <message>
        <source>Download NonEmpty</source>
        <translation>下载非空</translation>
    </message>
    <message>
        <source>Download All</source>
        <translation>下载全部</translation>
    </message>
    <message>
        <source>Upload One</source>
        <translation>获取当前</translation>
    </message>
    <message>
        <source>Upload Task</source>
        <translation>获取程序</translation>
    </message>
    <message>
        <source>Force Run</source>
        <translation>强制运行</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式化</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>等待</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>Scan QR Code</source>
        <translation>扫一扫</translation>
    </message>
    <message>
        <source>If</source>
        <translation>如果</translation>
    </message>
    <message>
        <source>TimerT</source>
        <translation>定时器T</translation>
    </message>
    <message>
        <source>CounterC</source>
        <translation>计数器C</translation>
    </message>
    <message>
        <source>TimerM</source>
        <translation>计时器M</translation>
    </message>
    <message>
        <source>Coder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>A-And</source>
        <translation>A与指令</translation>
    </message>
    <message>
        <source>H-Or</source>
        <translation>H或指令</translation>
    </message>
    <message>
        <source>TX-CMD</source>
        <translation>TX指令</translation>
    </message>
    <message>
        <source>TW-CMD</source>
        <translation>TW指令</translation>
    </message>
    <message>
        <source>CombinedOutputY</source>
        <translation>组合输出Y</translation>
    </message>
    <message>
        <source>Pulse-CMD</source>
        <translation>脉冲类指令</translation>
    </message>
    <message>
        <source>TaskControl</source>
        <translation>程序控制指令</translation>
    </message>
    <message>
        <source>ReadExternalHardware</source>
        <translation>读取外部硬件</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>EmptyLine</source>
        <translation>空白行</translation>
    </message>
    <message>
        <source>Total Menu</source>
        <translation>总菜单</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>添加程序</translation>
    </message>
    <message>
        <source>Please enter the Task's name</source>
        <translation>请输入程序名称</translation>
    </message>
    <message>
        <source>Please enter the page's name</source>
        <translation>请输入页面名称</translation>
    </message>
    <message>
        <source>Page designer</source>
        <translation>页面设计器</translation>
    </message>
    <message>
        <source>A file name must not be empty or contain</source>
        <translation>文件名称不能为空,也不能包含</translation>
    </message>
    <message>
        <source>Cannot Exceed 180 Line</source>
        <translation>不能超过180行</translation>
    </message>
    <message>
        <source>Switch Input</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Switch Output</source>
        <translation>开关量输出</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关量</translation>
    </message>
    <message>
        <source>Analog Input</source>
        <translation>模拟量输入</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>will clear the PLC program!</source>
        <translation>将会清空PLC的程序!</translation>
    </message>
    <message>
        <source>[Format] will clear the PLC program!</source>
        <translation>[格式化]将会清空PLC的程序!</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Don't prompt again</source>
        <translation>不再提示</translation>
    </message>
    <message>
        <source>Debounce</source>
        <translation>去抖动</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save Now</source>
        <translation>立即保存</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>File not opened</source>
        <translation>未打开文件</translation>
    </message>
    <message>
        <source>File saved</source>
        <translation>文件已保存</translation>
    </message>
    <message>
        <source>File save failed</source>
        <translation>文件保存失败</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>位</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>设计师</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>栅格</translation>
    </message>
    <message>
        <source>Spliter</source>
        <translation>分割器</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>打破</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>相反</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Proportion</source>
        <translation>比例</translation>
    </message>
    <message>
        <source>Inverse Ratio</source>
        <translation>反比例</translation>
    </message>
    <message>
        <source>Positive Proportion</source>
        <translation>正比例</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限制</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Malfunction</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Lower than</source>
        <translation>低于</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>control</source>
        <translation>控制</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>指定</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Port Name</source>
        <translation>端口名称</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>调试</translation>
    </message>
    <message>
        <source>Quicken</source>
        <translation>加速</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步</translation>
    </message>
    <message>
        <source>Full Speed</source>
        <translation>全速</translation>
    </message>
    <message>
        <source>Force Jump</source>
        <translation>强制跳出</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>转化</translation>
    </message>
    <message>
        <source>Is Conversion</source>
        <translation>是否转化</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Liquid Level</source>
        <translation>液位</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>公式</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>记忆</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>定位</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>正</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>负</translation>
    </message>
    <message>
        <source>Compile</source>
        <translation>编译</translation>
    </message>
    <message>
        <source>Struct</source>
        <translation>结构</translation>
    </message>
    <message>
        <source>Resource</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>WiFi Name</source>
        <translation>Wifi名称</translation>
    </message>
    <message>
        <source>WiFi List</source>
        <translation>Wifi列表</translation>
    </message>
    <message>
        <source>WiFi Password</source>
        <translation>Wifi密码</translation>
    </message>
    <message>
        <source>The WiFi name and password cannot contain a comma or a line break!</source>
        <translation>Wifi名称和密码不能包含逗号或换行!</translation>
    </message>
    <message>
        <source>No program file yet: press &quot;Add&quot; above to make one</source>
        <translation>还没有程序文件:按上方的&quot;添加&quot;新建一个</translation>
    </message>
    <message>
        <source>Router</source>
        <translation>路由器</translation>
    </message>
    <message>
        <source>DistributionNetwork</source>
        <translation>配网</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>场景</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>WifiConnectRouter</source>
        <translation>WiFi连接路由器</translation>
    </message>
    <message>
        <source>SignalSlot</source>
        <translation>信号与槽</translation>
    </message>
    <message>
        <source>[firmwareUpdate]</source>
        <translation>[固件更新]</translation>
    </message>
    <message>
        <source>Analog</source>
        <comment>模拟量</comment>
        <translation>模拟量</translation>
    </message>
    <message>
        <source>Down</source>
        <comment>向下</comment>
        <translation>向下</translation>
    </message>
    <message>
        <source>Memory</source>
        <comment>存储器</comment>
        <translation>存储器</translation>
    </message>
    <message>
        <source>Read</source>
        <comment>阅览</comment>
        <translation>阅览</translation>
    </message>
    <message>
        <source>Step</source>
        <comment>单步</comment>
        <translation>单步</translation>
    </message>
    <message>
        <source>Up</source>
        <comment>向上</comment>
        <translation>向上</translation>
    </message>
    <message>
        <source>The cloud server address %1 is this computer&apos;s loopback address: the WiFi module cannot reach it (set the broker with --broker HOST[:PORT])</source>
        <comment>云服务器地址%1是本机回环地址,Wifi模块连不上它</comment>
        <translation>云服务器地址%1是本机回环地址,Wifi模块连不上它(用 --broker HOST[:PORT] 设置)</translation>
    </message>
    <message>
        <source>The cloud server address is not an IPv4 address:</source>
        <comment>云服务器地址不是IPv4地址:</comment>
        <translation>云服务器地址不是IPv4地址:</translation>
    </message>
    <message>
        <source>No devices yet: the controllers you add are listed here. Press &quot;+&quot; above to add one (serial port, 4G, Wi-Fi direct or Wi-Fi router)</source>
        <comment>还没有设备:添加的控制器列在这里。按上方的&quot;+&quot;添加一个</comment>
        <translation>还没有设备:添加的控制器列在这里。按上方的&quot;+&quot;添加一个(串口、4G、WiFi直连或WiFi路由器)</translation>
    </message>
</context>
<context>
    <name>O_OCommandTableModel</name>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>等待</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>If</source>
        <translation>如果</translation>
    </message>
    <message>
        <source>TimerT</source>
        <translation>定时器T</translation>
    </message>
    <message>
        <source>Timer Txx</source>
        <translation>定时器Txx</translation>
    </message>
    <message>
        <source>CounterC</source>
        <translation>计数器C</translation>
    </message>
    <message>
        <source>C Counter</source>
        <translation>C计数器</translation>
    </message>
    <message>
        <source>TimerM</source>
        <translation>计时器M</translation>
    </message>
    <message>
        <source>M TimerCounter</source>
        <translation>M计时器</translation>
    </message>
    <message>
        <source>Coder</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>A-And</source>
        <translation>A与指令</translation>
    </message>
    <message>
        <source>A And Command</source>
        <translation>A 与指令</translation>
    </message>
    <message>
        <source>H-Or</source>
        <translation>H或指令</translation>
    </message>
    <message>
        <source>H Or Command</source>
        <translation>H 或指令</translation>
    </message>
    <message>
        <source>TX-CMD</source>
        <translation>TX指令</translation>
    </message>
    <message>
        <source>TW-CMD</source>
        <translation>TW指令</translation>
    </message>
    <message>
        <source>CombinedOutputY</source>
        <translation>组合输出Y</translation>
    </message>
    <message>
        <source>Pulse-CMD</source>
        <translation>脉冲类指令</translation>
    </message>
    <message>
        <source>TaskControl</source>
        <translation>程序控制指令</translation>
    </message>
    <message>
        <source>ReadExternalHardware</source>
        <translation>读取外部硬件</translation>
    </message>
    <message>
        <source>END</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>EmptyLine</source>
        <translation>空白行</translation>
    </message>
    <message>
        <source>DYear</source>
        <translation>定年</translation>
    </message>
    <message>
        <source>DMonth</source>
        <translation>定月</translation>
    </message>
    <message>
        <source>DDay</source>
        <translation>定日</translation>
    </message>
    <message>
        <source>DWeek</source>
        <translation>定周</translation>
    </message>
    <message>
        <source>DTime</source>
        <translation>定时</translation>
    </message>
    <message>
        <source>P-</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Read Add Hw</source>
        <translation>读取外部硬件</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
</context>
<context>
    <name>O_OTaskTableModel</name>
    <message>
        <source>The END row is not copied: every task ends with its own</source>
        <translation>END行不能复制: 每个程序都以自己的END行结束</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>指令</translation>
    </message>
    <message>
        <source>Explain in detail</source>
        <translation>指令详解</translation>
    </message>
    <message>
        <source>User Annotation</source>
        <translation>用户注释</translation>
    </message>
    <message>
        <source>Hn ====</source>
        <translation>行号====</translation>
    </message>
    <message>
        <source>Hn</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Ts</source>
        <translation>次</translation>
    </message>
    <message>
        <source>Set0</source>
        <translation>清零</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Paus</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>保持</translation>
    </message>
    <message>
        <source>Rst</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>Wait and Stop</source>
        <translation>等停</translation>
    </message>
    <message>
        <source>Run/Paus</source>
        <translation>启动/暂停</translation>
    </message>
    <message>
        <source>Run/Stop</source>
        <translation>启动/停止</translation>
    </message>
    <message>
        <source>Run/Hold</source>
        <translation>启动/保持</translation>
    </message>
    <message>
        <source>Uninitialized command</source>
        <translation>未初始化的指令</translation>
    </message>
    <message>
        <source>Unrecognized  command</source>
        <translation>无法识别指令</translation>
    </message>
    <message>
        <source>Incomplete command</source>
        <translation>不完整的指令</translation>
    </message>
    <message>
        <source>Command not allowed in this task</source>
        <translation>该任务不能使用此指令</translation>
    </message>
    <message>
        <source>Task 21 cannot contain a [History] command</source>
        <translation>程序21不能含有[历史]指令</translation>
    </message>
    <message>
        <source>cannot add</source>
        <translation>不能添加</translation>
    </message>
    <message>
        <source>Successful get the Task</source>
        <translation>成功获取程序</translation>
    </message>
    <message>
        <source>The table cannot hold this command</source>
        <translation>表格容纳不下此指令</translation>
    </message>
    <message>
        <source>RegAdd</source>
        <translation>寄存器</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>ValSaveAs:R</source>
        <translation>结果映射到:R</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>mm/[]</source>
        <translation>mm/圈</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>闭合</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Deg</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Unit Dis</source>
        <translation>段距</translation>
    </message>
    <message>
        <source>Overturn</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>CH</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Incorrect command version</source>
        <translation>指令版本不正确</translation>
    </message>
    <message>
        <source>P-X</source>
        <translation>轴X</translation>
    </message>
    <message>
        <source>P-Y</source>
        <translation>轴Y</translation>
    </message>
    <message>
        <source>P-Z</source>
        <translation>轴Z</translation>
    </message>
    <message>
        <source>P-W</source>
        <translation>轴W</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>FWD</source>
        <translation>正转</translation>
    </message>
    <message>
        <source>REV</source>
        <translation>反转</translation>
    </message>
    <message>
        <source>Braking</source>
        <translation>立即停止</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待停止</translation>
    </message>
    <message>
        <source>SetSoftZero</source>
        <translation>设为程序零点</translation>
    </message>
    <message>
        <source>BACKSoftZero</source>
        <translation>返回程序零点</translation>
    </message>
    <message>
        <source>Duty</source>
        <translation>占空比</translation>
    </message>
    <message>
        <source>SlowDown</source>
        <translation>缓慢停止</translation>
    </message>
    <message>
        <source>AccelerationTime</source>
        <translation>加速时间</translation>
    </message>
    <message>
        <source>Breakpoint Continuation</source>
        <translation>断点再续</translation>
    </message>
    <message>
        <source>CircleQ</source>
        <translation>圈</translation>
    </message>
    <message>
        <source>Limitless</source>
        <translation>无限</translation>
    </message>
    <message>
        <source>Ps</source>
        <translation>个</translation>
    </message>
    <message>
        <source>This pulse command runs in ordinary tasks only</source>
        <translation>此脉冲指令只能用于普通程序</translation>
    </message>
</context>
<context>
    <name>Folder</name>
    <message>
        <source>Local</source>
        <comment>本地</comment>
        <translation>本地</translation>
    </message>
    <message>
        <source>Double click to open the file</source>
        <comment>双击打开文件</comment>
        <translation>双击打开文件</translation>
    </message>
    <message>
        <source>No programs yet: press %1 to make one, or %2 to open a program file</source>
        <comment>还没有程序:按“%1”新建一个,或按“%2”打开程序文件</comment>
        <translation>还没有程序:按“%1”新建一个,或按“%2”打开程序文件</translation>
    </message>
</context>
<context>
    <name>DtuTestPage</name>
    <message>
        <source>Type the DTU&apos;s IMEI first: nothing was sent!</source>
        <translation>请先输入DTU的IMEI,没有发送!</translation>
    </message>
</context>
<context>
    <name>TestDTU</name>
    <message>
        <source>Testing %1, please wait</source>
        <translation>正在测试%1,请稍候</translation>
    </message>
    <message>
        <source>Test 485-1</source>
        <translation>测试485-1</translation>
    </message>
    <message>
        <source>Test 485-2</source>
        <translation>测试485-2</translation>
    </message>
</context>
<context>
    <name>DeviceTestDTU</name>
    <message>
        <source>Test server not connected: nothing was sent!</source>
        <translation>测试服务器未连接,没有发送!</translation>
    </message>
    <message>
        <source>%1 test failed!</source>
        <translation>%1测试失败!</translation>
    </message>
    <message>
        <source>%1 is OK!</source>
        <translation>%1没问题!</translation>
    </message>
    <message>
        <source>%1 test timed out: the DTU did not answer!</source>
        <translation>%1测试超时,DTU没有回复!</translation>
    </message>
</context>
<context>
    <name>DeviceTestDTU1In1Out</name>
    <message>
        <source>Setting Y1 failed!</source>
        <translation>Y1设置失败!</translation>
    </message>
    <message>
        <source>Setting Ao failed!</source>
        <translation>Ao设置失败!</translation>
    </message>
    <message>
        <source>Ao set to %1 V: the DTU accepted it.</source>
        <translation>Ao已设置为%1 V,DTU已接受。</translation>
    </message>
    <message>
        <source>Setting Y1 timed out: the DTU did not answer!</source>
        <translation>Y1设置超时,DTU没有回复!</translation>
    </message>
    <message>
        <source>Setting Ao timed out: the DTU did not answer!</source>
        <translation>Ao设置超时,DTU没有回复!</translation>
    </message>
</context>
<context>
    <name>TestDTU1In1Out</name>
    <message>
        <source>Y1 current:</source>
        <translation>Y1的电流:</translation>
    </message>
    <message>
        <source>Connect switches Y1 on: sent to the DTU.</source>
        <translation>连接时打开Y1: 已发送到DTU。</translation>
    </message>
</context>
<context>
    <name>DtuCalls</name>
    <message>
        <source>Ao must be a number from 0 to 10, nothing was sent: </source>
        <translation>Ao的值必须是0到10之间的数字,没有发送: </translation>
    </message>
</context>
<context>
    <name>DTUAutoUpdate</name>
    <message>
        <source>Waiting for DTU messages on %1</source>
        <translation>等待DTU在%1上的消息</translation>
    </message>
    <message>
        <source>Messages received: %1</source>
        <translation>已收到的消息: %1</translation>
    </message>
</context>
<context>
    <name>DTUAutoUpdateDevice</name>
    <message>
        <source>(not JSON)</source>
        <translation>(不是JSON)</translation>
    </message>
</context>
<context>
    <name>ApplicationFont</name>
    <message>
        <source>Font tool</source>
        <translation>字体工具</translation>
    </message>
</context>
<context>
    <name>ProjectToolPort</name>
    <message>
        <source>Opened %1</source>
        <translation>已打开%1</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>未打开串口</translation>
    </message>
</context>
<context>
    <name>ApplicationPLCHistoryQml</name>
    <message>
        <source>not read</source>
        <translation>未读取</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>未打开串口</translation>
    </message>
    <message>
        <source>Ambient: %1℃</source>
        <translation>环境温度:%1℃</translation>
    </message>
    <message>
        <source>Humidity: %1%RH</source>
        <translation>环境湿度:%1%RH</translation>
    </message>
    <message>
        <source>Ink bucket: %1℃</source>
        <translation>墨桶温度:%1℃</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Low ink</source>
        <translation>缺墨</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Fault</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Vacuum</source>
        <translation>负压</translation>
    </message>
    <message>
        <source>Secondary ink box temperature</source>
        <translation>二级墨盒温度</translation>
    </message>
    <message>
        <source>Ambient temperature</source>
        <translation>环境温度</translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation>环境温度</translation>
    </message>
    <message>
        <source>Ambient humidity</source>
        <translation>环境湿度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>环境湿度</translation>
    </message>
    <message>
        <source>Ink bucket temperature</source>
        <translation>墨桶温度</translation>
    </message>
    <message>
        <source>Ink bucket</source>
        <translation>墨桶温度</translation>
    </message>
    <message>
        <source>Current: %1KPa</source>
        <translation>当前:%1KPa</translation>
    </message>
    <message>
        <source>Setting: %1KPa</source>
        <translation>设定:%1KPa</translation>
    </message>
    <message>
        <source>Current: %1℃</source>
        <translation>当前:%1℃</translation>
    </message>
    <message>
        <source>Setting: %1℃</source>
        <translation>设定:%1℃</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>当前</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设定</translation>
    </message>
</context>
<context>
    <name>ApplicationPLCHistory</name>
    <message>
        <source>The PLC at %1:%2 cannot be reached: trying again every %3 s</source>
        <translation>无法连接PLC %1:%2: 每%3秒重试一次</translation>
    </message>
    <message>
        <source>the history record at register %1</source>
        <translation>寄存器%1的历史记录</translation>
    </message>
    <message>
        <source>the ink levels at register %1</source>
        <translation>寄存器%1的墨位</translation>
    </message>
    <message>
        <source>The PLC refused to read %1 (Modbus exception %2)</source>
        <translation>PLC拒绝读取%1(Modbus异常%2)</translation>
    </message>
    <message>
        <source>The history record at register %1 is dated %2, more than a day after this computer&apos;s clock: not drawn</source>
        <translation>寄存器%1的历史记录日期为%2,晚于本机时钟一天以上:未绘制</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>已连接%1</translation>
    </message>
    <message>
        <source>Disconnected from %1</source>
        <translation>已断开%1</translation>
    </message>
    <message>
        <source>Serial port open</source>
        <translation>串口已打开</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>串口未打开</translation>
    </message>
    <message>
        <source>Ink-jet history</source>
        <translation>历史记录</translation>
    </message>
</context>
<context>
    <name>O_OApplicationFont</name>
    <message>
        <source>No serial port to open</source>
        <translation>没有可打开的串口</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开%1: %2</translation>
    </message>
    <message>
        <source>Sent successfully!</source>
        <translation>发送成功!</translation>
    </message>
    <message>
        <source>Check code error!</source>
        <translation>校验码错误!</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>串口未打开</translation>
    </message>
    <message>
        <source>Number %1: sending...</source>
        <translation>编号:%1 正在发送...</translation>
    </message>
    <message>
        <source>Number %1: nothing to send</source>
        <translation>编号:%1 内容为空</translation>
    </message>
</context>
<context>
    <name>main_ApplicationFont</name>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Send all</source>
        <translation>发送全部</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>间隔时间</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>未打开串口</translation>
    </message>
</context>
<context>
    <name>ApplicationImageQml</name>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Serial port not open</source>
        <translation>未打开串口</translation>
    </message>
</context>
<context>
    <name>ApplicationImage</name>
    <message>
        <source>Image screen</source>
        <translation>图片屏</translation>
    </message>
</context>
<context>
    <name>O_OApplicationImage</name>
    <message>
        <source>Double-click to choose picture %1 (byte %2 shows it)</source>
        <translation>双击选择图片%1 (串口字节%2显示它)</translation>
    </message>
    <message>
        <source>Click a picture on the right, or send its byte on the serial port</source>
        <translation>单击右侧的图片,或从串口发送它的字节</translation>
    </message>
    <message>
        <source>Cannot show %1: double-click to choose another</source>
        <translation>无法显示%1,请双击重新选择</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Speed test</source>
        <translation>速度测试</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>正在打开%1</translation>
    </message>
    <message>
        <source> - no data for %1 s</source>
        <translation> - %1秒没有数据</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开%1: %2</translation>
    </message>
    <message>
        <source>%1: %2 frames received</source>
        <translation>%1: 已收到%2帧</translation>
    </message>
    <message>
        <source> - double-click the chart to follow the newest data</source>
        <translation> - 双击图表跟随最新数据</translation>
    </message>
</context>
<context>
    <name>O_OAir724ToolBarItem</name>
    <message>
        <source>Search serial port again.</source>
        <comment>重新搜索串口。</comment>
        <translation>重新搜索串口。</translation>
    </message>
</context>
<context>
    <name>O_OAir724</name>
    <message>
        <source>A script of this name exists already: %1</source>
        <comment>已有同名脚本</comment>
        <translation>已有同名脚本: %1</translation>
    </message>
    <message>
        <source>The script could not be created: %1</source>
        <comment>脚本无法创建</comment>
        <translation>脚本无法创建: %1</translation>
    </message>
</context>
<context>
    <name>FolderAir724</name>
    <message>
        <source>Double click to open the file</source>
        <comment>双击打开文件</comment>
        <translation>双击打开文件</translation>
    </message>
</context>
<context>
    <name>PagePointDevice</name>
    <message>
        <source>Port Name</source>
        <comment>端口名称</comment>
        <translation>端口名称</translation>
    </message>
    <message>
        <source>WiFiDirect</source>
        <comment>WiFi直连</comment>
        <translation>WiFi直连</translation>
    </message>
</context>
<context>
    <name>O_ODevicePLCPlus</name>
    <message>
        <source>Download stopped at Task:%1: the link to the controller was lost</source>
        <translation>下载停在程序:%1:与控制器的连接已断开</translation>
    </message>
    <message>
        <source>Download finished: %1 tasks</source>
        <translation>下载完成:%1个程序</translation>
    </message>
    <message>
        <source>Upload finished: %1 tasks</source>
        <translation>上传完成:%1个程序</translation>
    </message>
    <message>
        <source>Download finished: %1 of %2 tasks written</source>
        <translation>下载完成:%2个程序中写入了%1个</translation>
    </message>
    <message>
        <source>The settings menu is not part of %1: %2 on the &quot;%3&quot; page writes it.</source>
        <translation>总菜单不在%1之内:在“%3”页用%2写入。</translation>
    </message>
    <message>
        <source>Writing Task</source>
        <translation>正在烧录程序</translation>
    </message>
    <message>
        <source>Failed to write Task</source>
        <translation>写入程序失败</translation>
    </message>
    <message>
        <source>Resend later</source>
        <translation>稍后重发</translation>
    </message>
    <message>
        <source>The program annotations read from the controller cannot be read</source>
        <translation>控制器中的程序注释无法读取</translation>
    </message>
    <message>
        <source>PLC format completed</source>
        <translation> PLC格式化完成 </translation>
    </message>
    <message>
        <source>Formatting command check code error</source>
        <translation> 格式化指令校验码错误 </translation>
    </message>
    <message>
        <source>PLC reboot completed</source>
        <translation> PLC重启完成 </translation>
    </message>
    <message>
        <source>Reboot command check code error</source>
        <translation> 重启指令校验码错误 </translation>
    </message>
    <message>
        <source>Successfully turn on the LCD</source>
        <translation> 成功打开显示屏 </translation>
    </message>
    <message>
        <source>Successfully turn off the LCD</source>
        <translation> 成功关闭显示屏 </translation>
    </message>
    <message>
        <source>LCD command check code error</source>
        <translation> 显示屏指令校验码错误 </translation>
    </message>
    <message>
        <source>Stop Upload</source>
        <translation> 停止获取 </translation>
    </message>
    <message>
        <source>Succeeded in writing to the total menu</source>
        <translation> 成功写入总菜单 </translation>
    </message>
    <message>
        <source>Successful write Task</source>
        <translation> 成功写入程序 </translation>
    </message>
    <message>
        <source>Writing to Task</source>
        <translation> 写入程序 </translation>
    </message>
    <message>
        <source>Check code error</source>
        <translation> 检验码错误 </translation>
    </message>
    <message>
        <source>Total Menu</source>
        <translation> 总菜单 </translation>
    </message>
    <message>
        <source>Communication timeout</source>
        <translation> 通信超时 </translation>
    </message>
    <message>
        <source>The admin and task passwords must be 12 digits in all</source>
        <translation>管理员密码与任务密码合计须为12位数字</translation>
    </message>
    <message>
        <source>The controller did not identify itself</source>
        <translation>控制器未返回识别信息</translation>
    </message>
    <message>
        <source>The program annotations are too long to be kept in the controller</source>
        <translation>程序注释过长,无法保存到控制器</translation>
    </message>
</context>
<context>
    <name>PLC_SingleUi</name>
    <message>
        <source>Task start stop Control</source>
        <comment>程序启停控制</comment>
        <translation>程序启停控制</translation>
    </message>
    <message>
        <source>TimerT</source>
        <comment>定时器T</comment>
        <translation>定时器T</translation>
    </message>
    <message>
        <source>CounterC</source>
        <comment>计数器C</comment>
        <translation>计数器C</translation>
    </message>
    <message>
        <source>Mapping Register</source>
        <comment>映射寄存器</comment>
        <translation>映射寄存器</translation>
    </message>
    <message>
        <source>TimerM</source>
        <comment>计时器M</comment>
        <translation>计时器M</translation>
    </message>
    <message>
        <source>Auxiliary Coil</source>
        <comment>辅助线圈</comment>
        <translation>辅助线圈</translation>
    </message>
    <message>
        <source>Task Start Stop</source>
        <comment>程序启停</comment>
        <translation>程序启停</translation>
    </message>
</context>
<context>
    <name>O_OPLCDevice</name>
    <message>
        <source>No WiFi-direct controller can dial in: %1 (tried again every few seconds)</source>
        <translation>WiFi直连控制器无法接入: %1 (每隔几秒重试)</translation>
    </message>
    <message>
        <source>Simple PLC All-in-one Machine Programming</source>
        <translation>简易PLC一体机编程</translation>
    </message>
</context>
<context>
    <name>O_OTaskMenuModel</name>
    <message>
        <source>Task Run Or Stop by default</source>
        <translation>程序默认启停</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Communication Settings</source>
        <translation>通信设置</translation>
    </message>
    <message>
        <source>Analog &amp; temperature setting</source>
        <translation>模拟量&amp;温度设置</translation>
    </message>
    <message>
        <source>Pulse output setting</source>
        <translation>脉冲输出设置</translation>
    </message>
</context>
<context>
    <name>WifiHC25</name>
    <message>
        <source>Reading the WiFi module&apos;s configuration page failed</source>
        <translation>读取Wifi模块配置页失败</translation>
    </message>
</context>
<context>
    <name>O_OTextEdit</name>
    <message>
        <source>New lines below</source>
        <translation>下方有新消息</translation>
    </message>
</context>
<context>
    <name>O_OAir724Device</name>
    <message>
        <source>Compile succeeded</source>
        <translation>编译成功</translation>
    </message>
    <message>
        <source>Compile failed</source>
        <translation>编译失败</translation>
    </message>
    <message>
        <source>A compile is running: this one is not started</source>
        <translation>正在编译中</translation>
    </message>
</context>
<context>
    <name>O_ODataAdmin</name>
    <message>
        <source>The device list cannot be read: no entry can be made</source>
        <translation>设备列表无法读取: 无法添加条目</translation>
    </message>
    <message>
        <source>The list already has a Wi-Fi direct entry: it waits for the controller to dial in</source>
        <translation>列表中已有Wi-Fi直连条目: 它等待控制器接入</translation>
    </message>
    <message>
        <source>Wi-Fi direct entry made: waiting on TCP port %1 for the controller to dial in</source>
        <translation>已添加Wi-Fi直连条目: 在TCP端口%1等待控制器接入</translation>
    </message>
    <message>
        <source>%1 is offline: this computer waits on TCP port %2 for the controller to dial in over Wi-Fi direct</source>
        <translation>%1离线: 本机在TCP端口%2等待控制器通过Wi-Fi直连接入</translation>
    </message>
    <message>
        <source>%1 is offline: this computer cannot listen for its controller yet and tries again every few seconds (see the messages above)</source>
        <translation>%1离线: 本机暂时无法监听其控制器, 每隔几秒重试(见上面的消息)</translation>
    </message>
    <message>
        <source>%1 is offline: its port %2 is not open; &quot;%3&quot; finds the controller again</source>
        <translation>%1离线: 其串口%2未打开; “%3”可重新找到控制器</translation>
    </message>
    <message>
        <source>%1 is not reached from this window: it has no cloud link</source>
        <translation>%1无法从本窗口连接: 本窗口没有云端连接</translation>
    </message>
    <message>
        <source>The Wi-Fi direct controller has gone offline; waiting on TCP port %1 for it to dial in again</source>
        <translation>Wi-Fi直连控制器已离线; 在TCP端口%1等待它重新接入</translation>
    </message>
    <message>
        <source>The controller on %1 has gone away: %2</source>
        <translation>%1上的控制器已断开: %2</translation>
    </message>
    <message>
        <source>no device connected</source>
        <translation>没有连接设备</translation>
    </message>
    <message>
        <source>The program could not be saved to %1: %2</source>
        <translation>程序无法保存到%1: %2</translation>
    </message>
    <message>
        <source>The program %1 could not be read: %2</source>
        <translation>无法读取程序%1: %2</translation>
    </message>
    <message>
        <source>The program was written under the other language of the program: it is shown as written, and changes to it are kept in a copy beside it</source>
        <translation>该程序是在另一种界面语言下编写的:按原样显示,对它的修改保存在旁边的副本中</translation>
    </message>
    <message>
        <source>Upload Task</source>
        <translation>获取程序</translation>
    </message>
    <message>
        <source>Only one device can be pointed</source>
        <translation>只能指定一个设备</translation>
    </message>
    <message>
        <source>A search for a controller is already running.</source>
        <translation>正在搜索控制器</translation>
    </message>
    <message>
        <source>No serial port on this computer: connect the controller's cable first.</source>
        <translation>本机没有串口: 请先连接控制器的数据线</translation>
    </message>
    <message>
        <source>Searching %1 serial port(s) for a controller…</source>
        <translation>正在%1个串口上搜索控制器…</translation>
    </message>
    <message>
        <source>The controller was found on %1, but the port cannot be opened: %2</source>
        <translation>在%1找到控制器, 但无法打开该串口: %2</translation>
    </message>
    <message>
        <source>Controller found on %1 (%2 baud)</source>
        <translation>在%1找到控制器 (%2 波特)</translation>
    </message>
</context>
<context>
    <name>O_OPLCToolBar</name>
    <message>
        <source>held by %1</source>
        <translation>被%1占用</translation>
    </message>
</context>
<context>
    <name>ApplicationLighting6In12Out</name>
    <message>
        <source>Intelligent lighting system</source>
        <comment>智能照明系统</comment>
        <translation>智能照明系统</translation>
    </message>
    <message>
        <source>Punching and welding workshop</source>
        <comment>冲焊车间</comment>
        <translation>冲焊车间</translation>
    </message>
    <message>
        <source>Painting workshop</source>
        <comment>涂装车间</comment>
        <translation>涂装车间</translation>
    </message>
    <message>
        <source>Final assembly workshop</source>
        <comment>总装车间</comment>
        <translation>总装车间</translation>
    </message>
    <message>
        <source>Die casting workshop</source>
        <comment>压铸车间</comment>
        <translation>压铸车间</translation>
    </message>
    <message>
        <source>Electric assembly workshop</source>
        <comment>电装车间</comment>
        <translation>电装车间</translation>
    </message>
    <message>
        <source>Rain detection workshop</source>
        <comment>淋雨检测车间</comment>
        <translation>淋雨检测车间</translation>
    </message>
    <message>
        <source>Commercialization workshop</source>
        <comment>商品化车间</comment>
        <translation>商品化车间</translation>
    </message>
    <message>
        <source>Testing workshop</source>
        <comment>测试车间</comment>
        <translation>测试车间</translation>
    </message>
    <message>
        <source>PDI workshop</source>
        <comment>PDI车间</comment>
        <translation>PDI车间</translation>
    </message>
    <message>
        <source>Comprehensive station building</source>
        <comment>综合站房</comment>
        <translation>综合站房</translation>
    </message>
    <message>
        <source>PACK workshop</source>
        <comment>PACK车间</comment>
        <translation>PACK车间</translation>
    </message>
    <message>
        <source>Modular workshop</source>
        <comment>模块化车间</comment>
        <translation>模块化车间</translation>
    </message>
    <message>
        <source>Comprehensive testing workshop</source>
        <comment>综合检测车间1</comment>
        <translation>综合检测车间1</translation>
    </message>
    <message>
        <source>sending the members of group %1</source>
        <translation>发送组%1的成员</translation>
    </message>
    <message>
        <source>sending the times of group %1</source>
        <translation>发送组%1的定时</translation>
    </message>
    <message>
        <source>sending the scene of group %1</source>
        <translation>发送组%1的场景</translation>
    </message>
    <message>
        <source>switching output %1 on</source>
        <translation>打开第%1路输出</translation>
    </message>
    <message>
        <source>switching output %1 off</source>
        <translation>关闭第%1路输出</translation>
    </message>
    <message>
        <source>setting the module's clock</source>
        <translation>设置设备的时间</translation>
    </message>
    <message>
        <source>setting the scene members of module %1</source>
        <translation>设置模块%1的场景成员</translation>
    </message>
    <message>
        <source>setting the scene times of module %1</source>
        <translation>设置模块%1的场景定时</translation>
    </message>
    <message>
        <source>choosing the scene &quot;%1&quot;</source>
        <translation>选择场景“%1”</translation>
    </message>
    <message>
        <source>leaving the scene &quot;%1&quot;</source>
        <translation>取消场景“%1”</translation>
    </message>
</context>
<context>
    <name>ElectricBox</name>
    <message>
        <source>Fully open</source>
        <comment>全开</comment>
        <translation>全开</translation>
    </message>
    <message>
        <source>Half open</source>
        <comment>半开</comment>
        <translation>半开</translation>
    </message>
    <message>
        <source>Fully close</source>
        <comment>全关</comment>
        <translation>全关</translation>
    </message>
</context>
<context>
    <name>MultipleScene</name>
    <message>
        <source>Timing settings</source>
        <comment>定时设置</comment>
        <translation>定时设置</translation>
    </message>
    <message>
        <source>Note: Setting the time to all 0 will result in invalid timing</source>
        <comment>注意:设定时间为全0则定时无用</comment>
        <translation>注意:设定时间为全0则定时无用</translation>
    </message>
    <message>
        <source>Activate scene time</source>
        <comment>激活场景时间</comment>
        <translation>激活场景时间</translation>
    </message>
    <message>
        <source>Close scene time</source>
        <comment>关闭场景时间</comment>
        <translation>关闭场景时间</translation>
    </message>
    <message>
        <source>Send progress:</source>
        <comment>发送进度:</comment>
        <translation>发送进度:</translation>
    </message>
    <message>
        <source>Fully open</source>
        <comment>全开</comment>
        <translation>全开</translation>
    </message>
    <message>
        <source>Half open</source>
        <comment>半开</comment>
        <translation>半开</translation>
    </message>
    <message>
        <source>Fully close</source>
        <comment>全关</comment>
        <translation>全关</translation>
    </message>
</context>
<context>
    <name>MultipleSceneWindow</name>
    <message>
        <source>row</source>
        <comment>行</comment>
        <translation>行</translation>
    </message>
    <message>
        <source>column</source>
        <comment>列</comment>
        <translation>列</translation>
    </message>
    <message>
        <source>floor</source>
        <comment>楼层</comment>
        <translation>楼层</translation>
    </message>
    <message>
        <source>name</source>
        <comment>名称</comment>
        <translation>名称</translation>
    </message>
    <message>
        <source>group</source>
        <comment>组</comment>
        <translation>组</translation>
    </message>
    <message>
        <source>lamp row</source>
        <comment>灯行</comment>
        <translation>灯行</translation>
    </message>
    <message>
        <source>state</source>
        <comment>状态</comment>
        <translation>状态</translation>
    </message>
    <message>
        <source>time</source>
        <comment>时间</comment>
        <translation>时间</translation>
    </message>
    <message>
        <source>%1 count %2 is above %3</source>
        <comment>%1数%2超过上限%3</comment>
        <translation>%1数%2超过上限%3</translation>
    </message>
    <message>
        <source>scene button %1</source>
        <comment>场景按键%1无效</comment>
        <translation>场景按键%1无效</translation>
    </message>
    <message>
        <source>the file ends inside an entry</source>
        <comment>文件在条目中途结束</comment>
        <translation>文件在条目中途结束</translation>
    </message>
    <message>
        <source>a text of %1 bytes</source>
        <comment>文本长%1字节</comment>
        <translation>文本长%1字节</translation>
    </message>
    <message>
        <source>the file ends inside a text</source>
        <comment>文件在文本中途结束</comment>
        <translation>文件在文本中途结束</translation>
    </message>
    <message>
        <source>entry %1: %2</source>
        <comment>第%1条: %2</comment>
        <translation>第%1条: %2</translation>
    </message>
    <message>
        <source>entry %1: a repeated key gives a %2</source>
        <comment>第%1条: 重复的键使得%2</comment>
        <translation>第%1条: 重复的键使得%2</translation>
    </message>
    <message>
        <source>%1 cannot be read: the groups start empty, and the file is kept aside before it is written again: %2</source>
        <comment>%1 无法读取,分组为空,原文件将另存后再写入: %2</comment>
        <translation>%1 无法读取,分组为空,原文件将另存后再写入: %2</translation>
    </message>
    <message>
        <source>%1 could not be read and is kept as %2</source>
        <comment>%1 无法读取,已另存为 %2</comment>
        <translation>%1 无法读取,已另存为 %2</translation>
    </message>
    <message>
        <source>%1 was not saved: %2</source>
        <comment>%1 未能保存: %2</comment>
        <translation>%1 未能保存: %2</translation>
    </message>
    <message>
        <source>cannot keep the unreadable file as %1</source>
        <comment>无法将读不了的文件另存为%1</comment>
        <translation>无法将读不了的文件另存为%1</translation>
    </message>
    <message>
        <source>the file does not start with the groups&apos; header</source>
        <comment>文件标头错误,不是分组文件</comment>
        <translation>文件标头错误,不是分组文件</translation>
    </message>
    <message>
        <source>Groups kept in %1</source>
        <comment>分组保存在 %1</comment>
        <translation>分组保存在 %1</translation>
    </message>
    <message>
        <source>Group settings</source>
        <comment>分组设置</comment>
        <translation>分组设置</translation>
    </message>
    <message>
        <source>Pick the boxes to send to first</source>
        <comment>请先选择要发送的电箱</comment>
        <translation>请先选择要发送的电箱</translation>
    </message>
    <message>
        <source>No gateway serves the boxes picked: nothing sent</source>
        <comment>所选电箱没有网关连接,未发送</comment>
        <translation>所选电箱没有网关连接,未发送</translation>
    </message>
    <message numerus="yes">
        <source>Sending to %n box(es)…</source>
        <comment>正在发送到%n个电箱…</comment>
        <translation>
            <numerusform>正在发送到%n个电箱…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Sent to %n box(es)</source>
        <comment>已发送到%n个电箱</comment>
        <translation>
            <numerusform>已发送到%n个电箱</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 boxes did not take the group</source>
        <comment>%2个电箱中有%1个未接收分组</comment>
        <translation>%2个电箱中有%1个未接收分组</translation>
    </message>
</context>
<context>
    <name>SingleScene</name>
    <message>
        <source>Scene Settings</source>
        <comment>场景设置</comment>
        <translation>场景设置</translation>
    </message>
    <message>
        <source>Timing settings</source>
        <comment>定时设置</comment>
        <translation>定时设置</translation>
    </message>
    <message>
        <source>Note: Setting the time to all 0 will result in invalid timing</source>
        <comment>注意:设定时间为全0则定时无用</comment>
        <translation>注意:设定时间为全0则定时无用</translation>
    </message>
    <message>
        <source>Activate scene time</source>
        <comment>激活场景时间</comment>
        <translation>激活场景时间</translation>
    </message>
    <message>
        <source>Close scene time</source>
        <comment>关闭场景时间</comment>
        <translation>关闭场景时间</translation>
    </message>
</context>
<context>
    <name>MultipleChoice</name>
    <message>
        <source>Punching and welding workshop</source>
        <comment>冲焊车间</comment>
        <translation>冲焊车间</translation>
    </message>
    <message>
        <source>Painting workshop</source>
        <comment>涂装车间</comment>
        <translation>涂装车间</translation>
    </message>
    <message>
        <source>Final assembly workshop</source>
        <comment>总装车间</comment>
        <translation>总装车间</translation>
    </message>
    <message>
        <source>Die casting workshop</source>
        <comment>压铸车间</comment>
        <translation>压铸车间</translation>
    </message>
    <message>
        <source>Electric assembly workshop</source>
        <comment>电装车间</comment>
        <translation>电装车间</translation>
    </message>
    <message>
        <source>Rain detection workshop</source>
        <comment>淋雨检测车间</comment>
        <translation>淋雨检测车间</translation>
    </message>
    <message>
        <source>Commercialization workshop</source>
        <comment>商品化车间</comment>
        <translation>商品化车间</translation>
    </message>
    <message>
        <source>Testing workshop</source>
        <comment>测试车间</comment>
        <translation>测试车间</translation>
    </message>
    <message>
        <source>PDI workshop</source>
        <comment>PDI车间</comment>
        <translation>PDI车间</translation>
    </message>
    <message>
        <source>Comprehensive station building</source>
        <comment>综合站房</comment>
        <translation>综合站房</translation>
    </message>
    <message>
        <source>PACK workshop</source>
        <comment>PACK车间</comment>
        <translation>PACK车间</translation>
    </message>
    <message>
        <source>Modular workshop</source>
        <comment>模块化车间</comment>
        <translation>模块化车间</translation>
    </message>
    <message>
        <source>Comprehensive testing workshop</source>
        <comment>综合检测车间1</comment>
        <translation>综合检测车间1</translation>
    </message>
</context>
<context>
    <name>ApplicationLighting12_12_8_8</name>
    <message>
        <source>Intelligent control system</source>
        <comment>智能控制系统</comment>
        <translation>智能控制系统</translation>
    </message>
    <message>
        <source>Not read yet</source>
        <comment>未读到</comment>
        <translation>未读到</translation>
    </message>
    <message>
        <source>Off</source>
        <comment>关</comment>
        <translation>关</translation>
    </message>
    <message>
        <source>On</source>
        <comment>开</comment>
        <translation>开</translation>
    </message>
    <message>
        <source>Press an output to switch it on</source>
        <comment>点击输出将其打开</comment>
        <translation>点击输出将其打开</translation>
    </message>
    <message>
        <source>switching relay %1 on</source>
        <translation>打开继电器%1</translation>
    </message>
    <message>
        <source>No gateway holds the link yet: relay %1 of module %2 is switched on once the gateway answers</source>
        <comment>网关尚未连接: 模块%2的继电器%1将在网关应答后打开</comment>
        <translation>网关尚未连接: 模块%2的继电器%1将在网关应答后打开</translation>
    </message>
    <message>
        <source>The gateway answered: switching relay %1 of module %2 on</source>
        <comment>网关已应答: 正在打开模块%2的继电器%1</comment>
        <translation>网关已应答: 正在打开模块%2的继电器%1</translation>
    </message>
</context>
<context>
    <name>LightingGatewayServer</name>
    <message>
        <source>The gateways can connect: listening on %1 port %2</source>
        <comment>网关可以连接: 正在监听 %1 端口 %2</comment>
        <translation>网关可以连接: 正在监听 %1 端口 %2</translation>
    </message>
    <message>
        <source>The gateways cannot connect: no listening on %1 port %2: %3</source>
        <comment>网关无法连接: 无法监听 %1 端口 %2: %3</comment>
        <translation>网关无法连接: 无法监听 %1 端口 %2: %3</translation>
    </message>
</context>
<context>
    <name>MultipleSceneItem</name>
    <message>
        <source>Group %1</source>
        <comment>分组%1</comment>
        <translation>分组%1</translation>
    </message>
</context>
<context>
    <name>O_OLvglEngine</name>
    <message>
        <source>Nothing placed: a design keeps only buttons and image buttons</source>
        <comment>未放置:设计只保存按钮和图片按钮</comment>
        <translation>未放置:设计只保存按钮和图片按钮</translation>
    </message>
    <message>
        <source>An id is made of letters, digits and _ only</source>
        <comment>id只能由字母、数字和_组成</comment>
        <translation>id只能由字母、数字和_组成</translation>
    </message>
    <message>
        <source>The id %1 is another widget's</source>
        <comment>id %1 已被其他控件使用</comment>
        <translation>id %1 已被其他控件使用</translation>
    </message>
</context>
<context>
    <name>FolderDesigner</name>
    <message>
        <source>Double click to open the file</source>
        <comment>双击打开文件</comment>
        <translation>双击打开文件</translation>
    </message>
    <message>
        <source>No pages yet: press %1 to make one</source>
        <comment>还没有页面:按“%1”新建一个</comment>
        <translation>还没有页面:按“%1”新建一个</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>O_OPageDevice</name>
    <message>
        <source>No devices yet: the controllers this window reaches are listed here. &quot;Search Serial Port&quot; finds one on a serial cable; &quot;+&quot; adds a Wi-Fi direct entry that waits for its controller.</source>
        <translation>还没有设备:本窗口连接的控制器列在这里。“搜索串口”找到串口线上的控制器;“+”添加一个等待控制器接入的WiFi直连条目。</translation>
    </message>
    <message>
        <source>The device list was not changed: this window keeps its entries as the store has them.</source>
        <translation>设备列表未改变: 本窗口按存储中的条目保留设备。</translation>
    </message>
    <message>
        <source>Waiting on TCP port %1</source>
        <translation>正在TCP端口%1上等待</translation>
    </message>
    <message>
        <source>Not listening: see the messages</source>
        <translation>未监听: 请查看消息</translation>
    </message>
</context>
<context>
    <name>O_OToolBarDeviceCenter</name>
    <message>
        <source>This window cannot edit or delete a device: a controller on a serial cable is found and listed by "Search Serial Port"; a Wi-Fi direct entry waits for its controller to dial in.</source>
        <translation>本窗口不能编辑或删除设备: 串口数据线上的控制器由“搜索串口”找到并列出; Wi-Fi直连条目等待其控制器接入。</translation>
    </message>
</context>
<context>
    <name>O_OPagePointDevice</name>
    <message>
        <source>No device to point: the device list is empty, and this window cannot register a device.</source>
        <translation>没有可指定的设备: 设备列表为空, 本窗口不能登记设备。</translation>
    </message>
</context>
<context>
    <name>O_OPageProgramPLC</name>
    <message>
        <source>password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>task</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>digit</source>
        <translation>位</translation>
    </message>
    <message>
        <source>admin</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>The passwords were not sent to the controller: this window keeps no controller passwords.</source>
        <translation>密码未发送到控制器: 本窗口不保存控制器密码。</translation>
    </message>
</context>
<context>
    <name>O_OFileAdd</name>
    <message>
        <source>Add Task</source>
        <translation>添加程序</translation>
    </message>
    <message>
        <source>task</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>A file name must not be empty or contain</source>
        <translation>文件名称不能为空,也不能包含</translation>
    </message>
    <message>
        <source>The file name contains illegal characters</source>
        <translation>文件名称包含非法字符</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Already exists</source>
        <translation>已存在</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>O_OReadEditToggle</name>
    <message>
        <source>(Read)</source>
        <translation>(只读)</translation>
    </message>
    <message>
        <source>(Edit)</source>
        <translation>(编辑)</translation>
    </message>
    <message>
        <source>you need to open a file before editing.</source>
        <translation>编辑前需要先打开文件。</translation>
    </message>
</context>
<context>
    <name>O_OSerialPortPLC</name>
    <message>
        <source>No controller answered on any serial port at any setting.</source>
        <translation>所有串口在所有设置下均无控制器应答</translation>
    </message>
</context>
<context>
    <name>PageProgramToolBar</name>
    <message>
        <source>The program could not be saved to %1</source>
        <translation>程序无法保存到%1</translation>
    </message>
    <message>
        <source>This window reaches no controller: run the operation from the PLC tab of the older main window (--app legacy).</source>
        <translation>本窗口不连接控制器: 请在旧版主窗口的PLC页中执行该操作 (--app legacy)。</translation>
    </message>
    <message>
        <source>No serial port is open on this page.</source>
        <translation>本页没有打开的串口。</translation>
    </message>
</context>
<context>
    <name>O_OData</name>
    <message>
        <source>Not connected to the cloud, data not sent: </source>
        <translation>未连接云端，数据未发送：</translation>
    </message>
    <message>
        <source>Cloud data not sent: </source>
        <translation>云端数据未发送：</translation>
    </message>
</context>
<context>
    <name>O_OPageControlMonitor</name>
    <message>
        <source>Switch Output</source>
        <translation>开关量输出</translation>
    </message>
    <message>
        <source>Switch Intput</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Analog Acquisition</source>
        <translation>模拟量采集</translation>
    </message>
    <message>
        <source>Task Start Stop</source>
        <translation>程序启停</translation>
    </message>
    <message>
        <source>TimerT</source>
        <translation>定时器T</translation>
    </message>
    <message>
        <source>Auxiliary Coil</source>
        <translation>辅助线圈</translation>
    </message>
    <message>
        <source>Mapping Register</source>
        <translation>映射寄存器</translation>
    </message>
    <message>
        <source>CounterC</source>
        <translation>计数器C</translation>
    </message>
    <message>
        <source>TimerM</source>
        <translation>计时器M</translation>
    </message>
    <message>
        <source>Switch outputs Control</source>
        <translation>开关量输出控制</translation>
    </message>
    <message>
        <source>Switching inputs Monitor</source>
        <translation>开关量输入监测</translation>
    </message>
    <message>
        <source>Analog acquisition Monitor</source>
        <translation>模拟量采集监测</translation>
    </message>
    <message>
        <source>Task start stop Control</source>
        <translation>程序启停控制</translation>
    </message>
</context>
<context>
    <name>PageControlMonitorQml</name>
    <message>
        <source>Switch outputs Control</source>
        <translation>开关量输出控制</translation>
    </message>
</context>
<context>
    <name>O_OSwitchControlSetting</name>
    <message>
        <source>Switch outputs setting</source>
        <translation>开关量输出设置</translation>
    </message>
</context>
<context>
    <name>O_OSwitchInputSetting</name>
    <message>
        <source>Switch inputs setting</source>
        <translation>开关量输入设置</translation>
    </message>
</context>
<context>
    <name>O_OTaskControlSetting</name>
    <message>
        <source>Task start stop setting</source>
        <translation>程序启停设置</translation>
    </message>
</context>
<context>
    <name>O_OAnalogInputSetting</name>
    <message>
        <source>Analog acquisition settings</source>
        <translation>模拟量采集设置</translation>
    </message>
    <message>
        <source>Analog Acquisition</source>
        <translation>模拟量采集</translation>
    </message>
</context>
<context>
    <name>O_OPointSetting</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>O_OAnalogChart</name>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
</context>
<context>
    <name>O_OComAdmin</name>
    <message>
        <source>Writing Task</source>
        <translation> 正在烧录程序 </translation>
    </message>
    <message>
        <source>Total Menu</source>
        <translation> 总菜单 </translation>
    </message>
    <message>
        <source>: no task shown</source>
        <translation>：未显示程序</translation>
    </message>
    <message>
        <source>: nothing to write</source>
        <translation>：没有可写入的内容</translation>
    </message>
    <message>
        <source>PLC format completed</source>
        <translation> PLC格式化完成 </translation>
    </message>
    <message>
        <source>Formatting command check code error</source>
        <translation> 格式化指令校验码错误 </translation>
    </message>
    <message>
        <source>PLC reboot completed</source>
        <translation> PLC重启完成 </translation>
    </message>
    <message>
        <source>Reboot command check code error</source>
        <translation> 重启指令校验码错误 </translation>
    </message>
    <message>
        <source>Succeeded in writing to the total menu</source>
        <translation> 成功写入总菜单 </translation>
    </message>
    <message>
        <source>Successful write Task</source>
        <translation> 成功写入程序 </translation>
    </message>
    <message>
        <source>Writing to Task</source>
        <translation> 写入程序 </translation>
    </message>
    <message>
        <source>Check code error</source>
        <translation> 检验码错误 </translation>
    </message>
    <message>
        <source>Communication timeout</source>
        <translation> 通信超时 </translation>
    </message>
    <message>
        <source>Stop Upload</source>
        <translation> 停止获取 </translation>
    </message>
</context>
<context>
    <name>O_OComAdminBase</name>
    <message>
        <source>Modbus reply with a wrong CRC dropped</source>
        <translation>丢弃CRC错误的Modbus应答</translation>
    </message>
    <message>
        <source>Modbus exception %1 from address %2 on function %3</source>
        <translation>地址%2的功能码%3返回Modbus异常%1</translation>
    </message>
</context>
<context>
    <name>O_OComCreator</name>
    <message>
        <source>No available com ports</source>
        <translation>没有可用com端口</translation>
    </message>
    <message>
        <source>Port detected</source>
        <translation>检测到端口</translation>
    </message>
    <message>
        <source>Serial port cannot be opened</source>
        <translation>串口无法打开</translation>
    </message>
    <message>
        <source>Port in use with other settings</source>
        <translation>端口已按其他设置使用</translation>
    </message>
    <message>
        <source>Port in use by a device search</source>
        <translation>端口正用于设备搜索</translation>
    </message>
    <message>
        <source>No available devices</source>
        <translation>没有可用设备</translation>
    </message>
    <message>
        <source>Try to open the</source>
        <translation> 尝试打开 </translation>
    </message>
</context>
<context>
    <name>WifiHC25Setting</name>
    <message>
        <source>The serial port is not open yet</source>
        <comment>串口还没打开</comment>
        <translation>串口还没打开</translation>
    </message>
    <message>
        <source>Serial port open: %1</source>
        <comment>串口已打开:%1</comment>
        <translation>串口已打开:%1</translation>
    </message>
</context>
<context>
    <name>WifiHC25Device</name>
    <message>
        <source>The module does not answer as a WiFi module!</source>
        <comment>无法识别为Wifi模块!</comment>
        <translation>无法识别为Wifi模块!</translation>
    </message>
    <message>
        <source>Restarting the module timed out!</source>
        <comment>模块重启超时!</comment>
        <translation>模块重启超时!</translation>
    </message>
    <message>
        <source>Reading the MAC timed out!</source>
        <comment>获取MAC超时!</comment>
        <translation>获取MAC超时!</translation>
    </message>
    <message>
        <source>Setting the work mode timed out!</source>
        <comment>设置工作模式超时!</comment>
        <translation>设置工作模式超时!</translation>
    </message>
    <message>
        <source>Setting the Wi-Fi parameters timed out!</source>
        <comment>设置Wi-Fi配置参数超时!</comment>
        <translation>设置Wi-Fi配置参数超时!</translation>
    </message>
    <message>
        <source>Setting the Wi-Fi router parameters timed out!</source>
        <comment>设置Wi-Fi路由器参数超时!</comment>
        <translation>设置Wi-Fi路由器参数超时!</translation>
    </message>
    <message>
        <source>Setting the socket timed out!</source>
        <comment>设置Socket超时!</comment>
        <translation>设置Socket超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT SubQOS timed out!</source>
        <comment>设置MQTT SubQOS超时!</comment>
        <translation>设置MQTT SubQOS超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT PubQOS timed out!</source>
        <comment>设置MQTT PubQOS超时!</comment>
        <translation>设置MQTT PubQOS超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT id timed out!</source>
        <comment>设置MQTT id超时!</comment>
        <translation>设置MQTT id超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT user name timed out!</source>
        <comment>设置MQTT 用户名超时!</comment>
        <translation>设置MQTT 用户名超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT password timed out!</source>
        <comment>设置MQTT 密码超时!</comment>
        <translation>设置MQTT 密码超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT subscribe topic timed out!</source>
        <comment>设置MQTT 订阅topic超时!</comment>
        <translation>设置MQTT 订阅topic超时!</translation>
    </message>
    <message>
        <source>Setting the MQTT publish topic timed out!</source>
        <comment>设置MQTT 发布topic超时!</comment>
        <translation>设置MQTT 发布topic超时!</translation>
    </message>
    <message>
        <source>The cloud server address is not an IPv4 address: the socket cannot be set!</source>
        <comment>云服务器地址不是IPv4地址,无法设置Socket!</comment>
        <translation>云服务器地址不是IPv4地址,无法设置Socket!</translation>
    </message>
    <message>
        <source>WiFi module recognised</source>
        <comment>已识别Wifi模块</comment>
        <translation>已识别Wifi模块</translation>
    </message>
    <message>
        <source>Set; the module restarts!</source>
        <comment>设置成功,模块重启!</comment>
        <translation>设置成功,模块重启!</translation>
    </message>
</context>
<context>
    <name>O_OAttributeTableModel</name>
    <message>
        <source>The line keeps its command: &quot;%1&quot; reads as another command.</source>
        <translation>该行保留原指令:&quot;%1&quot;会被读作另一种指令。</translation>
    </message>
    <message>
        <source>A scan task takes no Waiting: the line keeps its command.</source>
        <translation>扫描程序不能使用等待停止:该行保留原指令。</translation>
    </message>
    <message>
        <source>Wait Mode</source>
        <translation>等待模式</translation>
    </message>
    <message>
        <source>If Mode</source>
        <translation>如果模式</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Task Number</source>
        <translation>程序编号</translation>
    </message>
    <message>
        <source>Task Mode</source>
        <translation>程序模式</translation>
    </message>
    <message>
        <source>Switch Ouput</source>
        <translation>开关量输出</translation>
    </message>
    <message>
        <source>Value Type</source>
        <translation>值类型</translation>
    </message>
    <message>
        <source>Using variables</source>
        <translation>使用变量</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Ten milliseconds</source>
        <translation>十毫秒</translation>
    </message>
    <message>
        <source>Centigrade</source>
        <translation>摄氏度</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Angle Number</source>
        <translation>角度编号</translation>
    </message>
    <message>
        <source>Rotate speed Number</source>
        <translation>转速编号</translation>
    </message>
    <message>
        <source>Angle Mode</source>
        <translation>角度模式</translation>
    </message>
    <message>
        <source>Rotate speed Mode</source>
        <translation>转速模式</translation>
    </message>
    <message>
        <source>Length Number</source>
        <translation>长度编号</translation>
    </message>
    <message>
        <source>Length Mode</source>
        <translation>长度模式</translation>
    </message>
    <message>
        <source>Section of the distance Number</source>
        <translation>区间距离编号</translation>
    </message>
    <message>
        <source>Section of the distance</source>
        <translation>区间距离</translation>
    </message>
    <message>
        <source>Call the variable?</source>
        <translation>调用变量?</translation>
    </message>
    <message>
        <source>Duration seconds</source>
        <translation>持续秒数</translation>
    </message>
    <message>
        <source>Duration ten milliseconds</source>
        <translation>持续十毫秒数</translation>
    </message>
    <message>
        <source>Range of values</source>
        <translation>数值范围</translation>
    </message>
    <message>
        <source>C Counter Mode</source>
        <translation>C计数器模式</translation>
    </message>
    <message>
        <source>Reference Object</source>
        <translation>参考对象</translation>
    </message>
    <message>
        <source>Date Mode</source>
        <translation>日期模式</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>External device address</source>
        <translation>外部设备地址</translation>
    </message>
    <message>
        <source>Register address</source>
        <translation>寄存器地址</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Channel Mode</source>
        <translation>通道模式</translation>
    </message>
    <message>
        <source>Line Number</source>
        <translation>行号</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>次数</translation>
    </message>
    <message>
        <source>Hardware address</source>
        <translation>硬件地址</translation>
    </message>
    <message>
        <source>Value Save As R:</source>
        <translation>值保存到R:</translation>
    </message>
    <message>
        <source>Shortcut Variable</source>
        <translation>快捷变量</translation>
    </message>
    <message>
        <source>Timer Number</source>
        <translation>定时器编号</translation>
    </message>
    <message>
        <source>Aval Number</source>
        <translation>Aval编号</translation>
    </message>
    <message>
        <source>Aval Value</source>
        <translation>Aval值</translation>
    </message>
    <message>
        <source>Cval Number</source>
        <translation>Cval编号</translation>
    </message>
    <message>
        <source>Cval Value Times</source>
        <translation>Cval值次数</translation>
    </message>
    <message>
        <source>type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>M-Ai Number</source>
        <translation>M-Ai编号</translation>
    </message>
    <message>
        <source>Sval Number</source>
        <translation>Sval编号</translation>
    </message>
    <message>
        <source>Sval Speed Value KHz</source>
        <translation>Sval速度值KHz</translation>
    </message>
    <message>
        <source>Lval Number</source>
        <translation>Lval编号</translation>
    </message>
    <message>
        <source>Lval Location Value mm/[]</source>
        <translation>Lval位置值mm/[]</translation>
    </message>
    <message>
        <source>User Annotation</source>
        <translation>用户注释</translation>
    </message>
    <message>
        <source>Output Mode</source>
        <translation>输出模式</translation>
    </message>
    <message>
        <source>SwitchY</source>
        <translation>开关量Y</translation>
    </message>
    <message>
        <source>Output state</source>
        <translation>输出状态</translation>
    </message>
    <message>
        <source>AnalogAo</source>
        <translation>模拟量Ao</translation>
    </message>
    <message>
        <source>AoOutput Mode</source>
        <translation>Ao输出模式</translation>
    </message>
    <message>
        <source>SaveData M-Ai</source>
        <translation>保存数据M-Ai</translation>
    </message>
    <message>
        <source>Use Aval&apos;s Value</source>
        <translation>使用Aval的值</translation>
    </message>
    <message>
        <source>FollowAi</source>
        <translation>跟随Ai</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>coefficient</source>
        <translation>系数</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>或</translation>
    </message>
    <message>
        <source>Pulse X or Y</source>
        <translation>脉冲X或Y</translation>
    </message>
    <message>
        <source>Pulse Mode</source>
        <translation>脉冲模式</translation>
    </message>
    <message>
        <source>Use Sval&apos;s Value?</source>
        <translation>使用Sval的值?</translation>
    </message>
    <message>
        <source>Pulse Unit</source>
        <translation>脉冲单位</translation>
    </message>
    <message>
        <source>Ratio %</source>
        <translation>比例%</translation>
    </message>
    <message>
        <source>PlusMinus</source>
        <translation>正负</translation>
    </message>
    <message>
        <source>Delay Mode</source>
        <translation>延时模式</translation>
    </message>
    <message>
        <source>M TimerCounter</source>
        <translation>M计时器</translation>
    </message>
    <message>
        <source>M TimerCounter Mode</source>
        <translation>M计时器模式</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Switch Input</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Analog Input</source>
        <translation>模拟量输入</translation>
    </message>
    <message>
        <source>C Counter</source>
        <translation>C计数器</translation>
    </message>
    <message>
        <source>Normal Delay</source>
        <translation>普通延时</translation>
    </message>
    <message>
        <source>Use M TimerCounter</source>
        <translation>使用M计时器</translation>
    </message>
    <message>
        <source>Speed Value KHz:</source>
        <translation>速度值KHz:</translation>
    </message>
</context>
<context>
    <name>O_OAttributeChoice</name>
    <message>
        <source>REVERSE</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>加</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>减</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>乘</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>除</translation>
    </message>
    <message>
        <source>C Counter</source>
        <translation>C计数器</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>CounterC</source>
        <translation>计数器C</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>定位</translation>
    </message>
    <message>
        <source>Malfunction</source>
        <translation>故障</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>负</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>正</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Rev Speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Timer Txx</source>
        <translation>定时器Txx</translation>
    </message>
    <message>
        <source>TimerM</source>
        <translation>计时器M</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Switch OutputY</source>
        <translation>开关量输出Y</translation>
    </message>
    <message>
        <source>Switch InputX</source>
        <translation>开关量输入X</translation>
    </message>
    <message>
        <source>Analog InputAi</source>
        <translation>模拟量输入Ai</translation>
    </message>
    <message>
        <source>Range of values</source>
        <translation>数值范围</translation>
    </message>
</context>
<context>
    <!-- The standard buttons of every dialog and message box. -->
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>全部是(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>全部否(&amp;O)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
</context>
<context>
    <name>O_ODevice</name>
    <message>
        <source>No link connected yet: the data cannot be sent</source>
        <comment>通讯方式尚未连接,无法发送数据</comment>
        <translation>通讯方式尚未连接,无法发送数据</translation>
    </message>
    <message>
        <source>No data to send</source>
        <comment>没有可发送的数据</comment>
        <translation>没有可发送的数据</translation>
    </message>
    <message>
        <source>Invalid length of the data to write: not sent</source>
        <comment>写入数据长度无效,无法发送</comment>
        <translation>写入数据长度无效,无法发送</translation>
    </message>
    <message>
        <source>The slave refused the request</source>
        <comment>从站拒绝请求</comment>
        <translation>从站拒绝请求</translation>
    </message>
    <message>
        <source>The write timed out: the slave did not answer</source>
        <comment>写入超时,从站无应答</comment>
        <translation>写入超时,从站无应答</translation>
    </message>
</context>
<context>
    <name>FolderAir724</name>
    <message>
        <source>No scripts yet: press %1 to make one, or %2 to open a script file</source>
        <comment>还没有脚本:按“%1”新建一个,或按“%2”打开脚本文件</comment>
        <translation>还没有脚本:按“%1”新建一个,或按“%2”打开脚本文件</translation>
    </message>
</context>
<context>
    <name>O_OPLCWifiDirectDevice</name>
    <message>
        <source>Wi-Fi direct listens on %1 port %2 now: the controller can dial in</source>
        <translation>WiFi直连现在监听 %1 端口 %2: 控制器可以接入</translation>
    </message>
    <message>
        <source>Wi-Fi direct cannot listen on %1 port %2: %3</source>
        <translation>WiFi直连无法监听 %1 端口 %2: %3</translation>
    </message>
</context>
<context>
    <name>Kv</name>
    <message>
        <source>the port cannot be opened: %1</source>
        <translation>串口无法打开: %1</translation>
    </message>
</context>
</TS>
