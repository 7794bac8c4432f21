// The compose screen's send chain: the upload token, one upload per
// attachment, then the save of the tip.
#include "api/MemFacade.h"
#include "publish/PublishDiscloseViewController.h"

void PublishDiscloseViewController::publishBtnclick() {
  hiddenKeyBoard();
  if (MemFacade::shareInstance().m_vexoNum.empty()) {
    presentLogin(true);
    return;
  }
}
