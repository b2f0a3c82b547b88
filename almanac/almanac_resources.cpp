/*
** Resources of LM_almanac, as its resource script would declare them: the
** page (dialog template 101, no controls) and the standard soft-key bar.
*/
#include "page_resources.h"

static const PfDialogTemplate almanacPage = pageTemplate(almanacIdentity, nullptr, 0);

static const PfResource almanacResources[] = {
    PAGE_DIALOG_RESOURCE(101, almanacPage),
    PAGE_SHELL_RESOURCES(almanacIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(almanacResources);
