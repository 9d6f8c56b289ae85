#include "app/form1.h"
#include "app/settings.h"
#include "app/twips.h"
#include "convert/error_report.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"

#include <QHeaderView>

void Form1::Form_Load() {
    GuardedProcedure guard(prompts(), FormLocation(QStringLiteral("Form_Load")));
    guard.step(102, [&] {
        setWindowTitle(ProductTitle);
        SetShortTitle();
    });
    guard.step(132, [&] { fileList().addColumn(QStringLiteral("MP4 File(s)")); });
    guard.step(134, [&] { ListView1->header()->resizeSection(0, TwipsToPixels(7000)); });
}
