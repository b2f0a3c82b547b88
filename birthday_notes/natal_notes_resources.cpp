/*
** Resources of LM_natalNotes, as its resource script would declare them:
** the page (dialog template 101 with the caption, the note's text box, the
** month and day lists and the 显示 button) and the standard soft-key bar.
** The template positions hold only until the page lays itself out.
*/
#include "natal_notes_ids.h"
#include "page_resources.h"

static constexpr uint32_t kChild = PFWS_CHILD | PFWS_VISIBLE;

static const PfDialogItem noteItems[] = {
    {PF_CLASS_STATIC, u"点击“显示”为您揭示生日密码", NOTE_CAPTION_ID, kChild | PFSS_CENTER,
     0, 0, 137, 8},
    {PF_CLASS_EDIT, u"", NOTE_TEXT_ID,
     kChild | PFWS_BORDER | PFWS_VSCROLL | PFWS_TABSTOP | PFES_MULTILINE | PFES_AUTOVSCROLL, 1, 10,
     128, 126},
    {PF_CLASS_COMBOBOX, u"", MONTH_LIST_ID, kChild | PFWS_VSCROLL | PFCBS_DROPDOWNLIST, 5, 140, 27,
     142},
    {PF_CLASS_COMBOBOX, u"", DAY_LIST_ID, kChild | PFWS_VSCROLL | PFCBS_DROPDOWNLIST, 40, 140, 24,
     142},
    {PF_CLASS_BUTTON, u"显示", SHOW_BUTTON_ID, kChild | PFBS_PUSHBUTTON, 75, 140, 25, 11},
};

static const PfDialogTemplate notePage = pageTemplate(natalNotesIdentity, noteItems, 5);

static const PfResource noteResources[] = {
    PAGE_DIALOG_RESOURCE(101, notePage),
    PAGE_SHELL_RESOURCES(natalNotesIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(noteResources);
