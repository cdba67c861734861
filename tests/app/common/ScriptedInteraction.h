#pragma once

#include "app/common/UserInteraction.h"

#include <QList>
#include <QQueue>

// Stands in for the user: records every message and answers with the queued buttons (the
// message's default answer when the queue is empty). Installed for its lifetime.
class ScriptedInteraction : public vm::app::UserInteraction {
public:
    ScriptedInteraction() { vm::app::setUserInteraction(this); }
    ~ScriptedInteraction() override { vm::app::setUserInteraction(nullptr); }

    QList<vm::app::Message> messages;
    QQueue<vm::app::MessageButton> answers;

    vm::app::MessageButton message(const vm::app::Message &m) override
    {
        messages.append(m);
        return answers.isEmpty() ? vm::app::defaultAnswer(m) : answers.dequeue();
    }
    // The file dialogs' requests, in order, and the answers they get: a queued list of paths
    // (an empty list cancels), or cancel when the queue is empty. The filter index chosen is
    // the request's unless `filterAnswers` holds one.
    QList<vm::app::FileDialogRequest> fileRequests;
    QQueue<QStringList> fileAnswers;
    QQueue<int> filterAnswers;
    QList<vm::app::InputRequest> inputRequests;
    QQueue<QString> textAnswers;
    QQueue<QString> folderAnswers;

    std::optional<vm::app::FileDialogAnswer> fileDialog(const vm::app::FileDialogRequest &r)
    {
        fileRequests.append(r);
        if (fileAnswers.isEmpty())
            return std::nullopt;
        vm::app::FileDialogAnswer a;
        a.paths = fileAnswers.dequeue();
        a.filterIndex = filterAnswers.isEmpty() ? r.filterIndex : filterAnswers.dequeue();
        if (a.paths.isEmpty())
            return std::nullopt;
        return a;
    }
    std::optional<vm::app::FileDialogAnswer>
    openFileDialog(const vm::app::FileDialogRequest &r) override
    {
        return fileDialog(r);
    }
    std::optional<vm::app::FileDialogAnswer>
    saveFileDialog(const vm::app::FileDialogRequest &r) override
    {
        return fileDialog(r);
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override
    {
        if (folderAnswers.isEmpty())
            return std::nullopt;
        return folderAnswers.dequeue();
    }
    std::optional<QString> inputLine(const vm::app::InputRequest &r) override
    {
        inputRequests.append(r);
        if (textAnswers.isEmpty())
            return std::nullopt;
        return textAnswers.dequeue();
    }
    void beep() override { ++beeps; }
    int beeps = 0;
    // The colours the colour dialog gives, in order (cancelled when empty).
    QQueue<quint32> colourAnswers;
    std::optional<quint32> chooseColour(quint32) override
    {
        if (colourAnswers.isEmpty())
            return std::nullopt;
        return colourAnswers.dequeue();
    }

    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : messages)
            t.append(m.text);
        return t;
    }
};
