/*
 * Checks an address, hands it to the current launcher, and turns a refusal, an exception or a
 * negative answer into one signal.
 */
#include "widgets/linkopener.h"

#include "widgets/urllauncher.h"

#include <QPointer>
#include <QUrl>

bool LinkOpener::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

void LinkOpener::open(const QString &address)
{
    // The launcher may answer after this object is deleted; the guarded pointer is null by then
    // and nothing is emitted.
    QPointer<LinkOpener> self(this);
    auto report = [self](bool opened) {
        if (!opened && self)
            emit self->failed();
    };
    if (!isWebAddress(address)) {
        report(false);
        return;
    }
    try {
        UrlLauncher::current().open(QUrl(address, QUrl::TolerantMode), report);
    } catch (...) {
        report(false);
    }
}
