#pragma once

#define IDS_APP_TITLE 103
#define IDI_LARGE 107
#define IDI_SMALL 108
#define IDS_FRAME_CLASS 109
#define IDS_OSR_WIDGET_CLASS 110
