/*
** Resources of a page as its resource script would declare them, made
** from the plug-in's identity: dialog template 101 and the soft-key bar
** with the captions of its two keys.
**
**   static const PfDialogTemplate page = pageTemplate(almanacIdentity, nullptr, 0);
**   static const PfResource resources[] = {
**       PAGE_DIALOG_RESOURCE(101, page),
**       PAGE_SHELL_RESOURCES(almanacIdentity, menuBar105),
**   };
*/
#pragma once

#include "frame.h"

constexpr PfDialogTemplate pageTemplate(const PluginIdentity& identity,
                                        const PfDialogItem* items, int16_t itemCount) {
  return {identity.page.style, identity.pageTitle, 0, 0, identity.page.width,
          identity.page.height, identity.page.fontName, identity.page.fontSize, itemCount,
          items};
}

#define PAGE_DIALOG_RESOURCE(id, tpl) \
  {PFRT_DIALOG, nullptr, (id), nullptr, PF_LANG_ZH_CN, &(tpl), sizeof(tpl)}

/* The bar (RCDATA, the identity's bar id) and the captions of its keys. */
#define PAGE_SHELL_RESOURCES(identity, barWords)                                             \
  {PFRT_RCDATA, nullptr, (identity).menuBarId, nullptr, PF_LANG_ZH_CN, (barWords),           \
   sizeof(barWords)},                                                                        \
      {PFRT_STRING, nullptr, (identity).leftKey.stringId, nullptr, PF_LANG_ZH_CN,            \
       (identity).leftKey.caption, 0},                                                       \
      {PFRT_STRING, nullptr, (identity).rightKey.stringId, nullptr, PF_LANG_ZH_CN,           \
       (identity).rightKey.caption, 0}

#define PAGE_RESOURCE_TABLE(resources)                                                       \
  LUMENO_EXPORT const PfResourceTable pfModuleResources = {                                  \
      sizeof(resources) / sizeof((resources)[0]), (resources)}
