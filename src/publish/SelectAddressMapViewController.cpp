/*
 * Starts the place picker's stack on a new MyAddressController as its root.
 */
#include "publish/SelectAddressMapViewController.h"

#include "publish/MyAddressController.h"

SelectAddressMapViewController::SelectAddressMapViewController()
    : BaseNavigationController(std::make_shared<MyAddressController>()) {}
