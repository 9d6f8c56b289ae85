#pragma once

#include "convert/batch/batch_host.h"
#include "convert/batch/progress_sink.h"
#include "convert/batch/window_batch.h"
#include "filelist/file_list_model.h"
#include "support/program_assets.h"
#include "support/scripted_prompts.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

enum class Save { ToFolder, BesideSource, Neither };

// The bar of a batch without a window: what was last written, read back as it was.
struct RecordedProgress : ProgressSink {
    QString text = QStringLiteral("Progress Bar");
    int value = 0;

    // Called after each caption is written, with the bar as it then stands.
    std::function<void()> captionWritten;

    QString caption() const override { return text; }
    void setCaption(const QString& caption) override {
        text = caption;
        if (captionWritten)
            captionWritten();
    }
    int position() const override { return value; }
    void setPosition(int position) override { value = position; }
};

// A batch with no window: the save choice as plain values, the busy sign and the bar as
// recorded state, the messages the user would be told, and a program folder that holds the
// encoder.
struct Batch : BatchHost {
    Batch() { LinkProgramTools(root.filePath(QStringLiteral("program"))); }

    QTemporaryDir root;
    FileListModel list;
    OutputChoice choice{true, false, {}};
    bool busy = false;
    RecordedProgress bar;
    QStringList told;
    bool isConverting = false;
    // For the error report of a failed step; nothing in these tests should fail that way.
    ScriptedPrompts prompts;

    const QStringList& listedFiles() const override { return list.entries(); }
    quint64 listRevision() const override { return list.revision(); }
    OutputChoice outputChoice() const override { return choice; }
    bool isBusy() const override { return busy; }
    void showBusy(bool shown) override { busy = shown; }
    ProgressSink& progress() override { return bar; }
    void tell(const QString& text) override { told.append(text); }

    void run() {
        RunConversionBatch(
            {*this, prompts, root.filePath(QStringLiteral("program")), isConverting});
    }

    QString workFolder(const QString& name) const {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    QString encoderPath() const { return root.filePath(QStringLiteral("program/mencoder")); }
    StandInEncoder standIn(const QString& behaviour) const {
        return StandInEncoder(encoderPath(), root.filePath(QStringLiteral("calls.log")), behaviour);
    }

    void choose(Save save, const QString& folder = QString()) {
        choice = {save == Save::ToFolder, save == Save::BesideSource, folder};
    }

    // A file with some content; its folder is made as needed.
    QString makeFile(const QString& relativePath, const QByteArray& content = "source") const {
        const QString path = root.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
};
