/*
 * Defines gotoSelectAddress and showSheet with empty bodies, so calling either does nothing.
 */
#include "publish/PublishDiscloseViewController.h"

void PublishDiscloseViewController::gotoSelectAddress() {}
void PublishDiscloseViewController::showSheet(int, const std::string&, const std::string&) {}
