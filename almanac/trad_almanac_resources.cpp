/*
** Resources of LM_tradAlmanac, as its resource script would declare them: the
** page (dialog template 101, no controls) and the standard soft-key bar.
*/
#include "page_resources.h"

static const PfDialogTemplate tradAlmanacPage = pageTemplate(tradAlmanacIdentity, nullptr, 0);

static const PfResource tradAlmanacResources[] = {
    PAGE_DIALOG_RESOURCE(101, tradAlmanacPage),
    PAGE_SHELL_RESOURCES(tradAlmanacIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(tradAlmanacResources);
