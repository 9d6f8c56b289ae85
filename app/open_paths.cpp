#include "app/open_paths.h"

#include "app/form1.h"
#include "filelist/drop.h"
#include "platform/system/opened_path.h"

#include <QMimeData>
#include <QUrl>

void OpenPathsInWindow(Form1& form, const QStringList& paths) {
    // A drop always carries full paths; the command line may give them relative to the current
    // folder.
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(PathAsOpened(path)));
    QMimeData data;
    data.setUrls(urls);
    if (AcceptsDrop(&data))
        DropOnList(form.fileList(), form.prompts(), &data);
}
