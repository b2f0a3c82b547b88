/*
** The explanation (template 112): how the safe period is estimated, what
** the chart marks, and plainly that a calendar estimate is no reliable
** contraception and no substitute for a doctor. The text is put into the
** read-only field as it is stored.
*/
#include "safe_span_page.h"

static const char16_t explanationText[] =
    u"安全期测算的计算公式使用以下方式：\r\n"
    u"易受孕期（即危险期）的第一天，是最短一次月经周期的天数减去18天；"
    u"易受孕期的最后一天，是最长一次月经周期的天数减去11天。\r\n"
    u"使用这个公式以前，最好先连续观察并记录至少八次月经周期，找出其中最短和最长的一次。"
    u"一个月经周期从这一次月经来潮的第一天算起，到下一次月经来潮的第一天为止，"
    u"来潮当天算作第一天。\r\n"
    u"例如，最短周期为28天、最长周期为30天时，易受孕期从周期的第10天（28减18）开始，"
    u"到第19天（30减11）结束。如果月经很规律，每次都是28天，易受孕期就是第10天到第17天。"
    u"推算时请从本次月经来潮的第一天起往后数，这样不容易数错。\r\n"
    u"本程序的月历为了多留一些余量，把危险期标为第（最短周期减18）天到第（最长周期减9）天，"
    u"比上面的公式多出两天。每个周期的前五天标为月经期，其余的日子标为安全期。\r\n"
    u"希望怀孕的人，可以把同房安排在危险期内；希望避孕的人，在危险期内应避免同房，"
    u"或者采取可靠的避孕措施。\r\n"
    u"请特别注意：按日历推算安全期并不是可靠的避孕方法。月经周期会因为疾病、情绪、劳累、"
    u"服药或生活环境的变化而提前或推后，排卵的日子也会随之改变，所谓“安全期”同样可能怀孕；"
    u"它也不能预防性传播疾病。本程序的结果只供参考，不能代替医生的意见。"
    u"在避孕、备孕或月经方面有疑问时，请向医生咨询。";

PfResult explanationDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam) {
  if (msg == PFM_INITDIALOG) {
    /* The text goes in before the soft-key bar is made. */
    initFullScreen(dialog, PAGE_FLAGS_POCKETPC);
    pfSendDlgItemMessage(dialog, IDC_EXPLANATION_TEXT, PFEM_REPLACESEL, 0,
                         reinterpret_cast<PfLParam>(explanationText));
    createSoftKeyBar(dialog, SUB_DIALOG_MENU_BAR);
    return 0; /* no default focus */
  }
  return defSubDialogProc(dialog, msg, wParam);
}
