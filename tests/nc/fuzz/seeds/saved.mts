Vorplex 2000 Mill/Route Table Settings
VER=2
UNITS=INCH
TOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS
----------------------------------------------------------
TOOL=1,0.0350,0.0350,200.0,55.0,0,0,500,1,drill1
TOOL=2,0.0625,0.0625,0,0,0.0100,0,501,0,two, with commas
TOOL=7,0,0,0,0,0,0,0,1,
