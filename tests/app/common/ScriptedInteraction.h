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
    QQueue<QString> fileAnswers;

    vm::app::MessageButton message(const vm::app::Message &m) override
    {
        messages.append(m);
        return answers.isEmpty() ? vm::app::defaultAnswer(m) : answers.dequeue();
    }
    std::optional<QStringList> openFiles(const QString &, const QString &, const QString &,
                                         bool) override
    {
        if (fileAnswers.isEmpty())
            return std::nullopt;
        return QStringList{fileAnswers.dequeue()};
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override
    {
        if (fileAnswers.isEmpty())
            return std::nullopt;
        return fileAnswers.dequeue();
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override
    {
        if (fileAnswers.isEmpty())
            return std::nullopt;
        return fileAnswers.dequeue();
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        if (fileAnswers.isEmpty())
            return std::nullopt;
        return fileAnswers.dequeue();
    }
    void beep() override { ++beeps; }
    int beeps = 0;

    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : messages)
            t.append(m.text);
        return t;
    }
};
