#include "mine/MineViewController.h"

void MineViewController::initNavBar() { setTitleText("我的"); }
