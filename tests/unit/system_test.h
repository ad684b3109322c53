// Every unit test starts from a fresh process: no client, no browsers, empty fakes.
#pragma once

#include <gtest/gtest.h>

#include "client/shell_client.h"
#include "fake_world.h"
#include "shell/main_window.h"

constexpr char kStartUrl[] = "http://merchant.test:8080/member/login.jhtml?action=client";

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    browsersAlive = 0;
    mainClient = nullptr;
  }
  void TearDown() override { mainClient = nullptr; }

  static CefRefPtr<FakeBrowser> Browser(int id, bool popup, HWND window = nullptr) {
    return new FakeBrowser(id, popup, window);
  }

  std::vector<WindowCall> CallsNamed(const std::string& what) const {
    std::vector<WindowCall> out;
    for (const auto& c : World().windowCalls)
      if (c.what == what) out.push_back(c);
    return out;
  }
};
