/*
 * Builds and tears down the two counted objects a feed sends with, working through references to
 * the feed's own pointers. Set-up fills only null pointers and release nulls them again, so either
 * can be repeated and a release can be followed by a new set-up.
 */
#include "common/feed_setup.h"

#include "common/date_template.h"
#include "host_link/log_channel.h"
#include "platform/platform.h"

int SetUpFeedMessaging(const char* pTag, IF2PackerV2*& pPacker,
                       ESBMessage*& pMessage, char* pFilePath) {
  if (pPacker == nullptr) {
    IF2PackerV2* pNew = NewPacker(33);
    if (pNew == nullptr) {
      TVK_LOG(LOG_FAIL, pTag << " 创建打包器失败!");
      return -1;
    }
    // The feed's pointer is set only once the reference is taken, which is the one
    // ReleaseFeedMessaging gives back.
    pNew->AddReference();
    pPacker = pNew;
  }
  if (pMessage == nullptr) {
    ESBMessage* pNew = NewESBMessage(0);
    if (pNew == nullptr) {
      TVK_LOG(LOG_FAIL, pTag << " 创建ESB包失败!");
      return -2;
    }
    pNew->AddReference();
    pMessage = pNew;
  }
  if (pFilePath[0] == 0) {
    TVK_LOG(LOG_NOTICE, pTag << " 文件不存在!");
    return 0;
  }
  // Resolved once, in place, with today's date: the replacements leave no
  // template behind, so the start-up day's name is kept on every later day.
  PlatformTime stNow;
  PlatformGetLocalTime(&stNow);
  if (ReplaceFileNameDate(pFilePath, stNow) != 0) {
    TVK_LOG(LOG_FAIL, pTag << "格式化" << pFilePath << "文件失败,请检查!");
    return -3;
  }
  if (!PlatformPathExists(pFilePath)) {
    TVK_LOG(LOG_WARN,
            pTag << "当前路径下" << pFilePath << "文件不存在,请检查!");
    return -4;
  }
  return 0;
}

void ReleaseFeedMessaging(IF2PackerV2*& pPacker, ESBMessage*& pMessage) {
  if (pPacker != nullptr) {
    // The pack buffer is fetched and freed through the packer, so this must come before the
    // reference is given up.
    void* pBuf = pPacker->GetPackBuf();
    if (pBuf != nullptr) pPacker->FreePackBuf(pBuf);
    pPacker->ReleaseReference();
    pPacker = nullptr;
  }
  if (pMessage != nullptr) {
    pMessage->ReleaseReference();
    pMessage = nullptr;
  }
}
