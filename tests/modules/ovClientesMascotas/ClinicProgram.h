#pragma once

#include <QPointer>
#include <QSize>

#include <memory>

class Cliente;
class ClientesMascotas;
class Mainform;
class QWidget;

// The clients and pets program as it runs: its host window with the list,
// shown on the offscreen platform, on the clinic of ClinicFixture.
class ClinicProgram
{
public:
    // hostSize: the host window's size; an invalid one leaves the host at
    // the size it opens with.
    explicit ClinicProgram(QSize hostSize = QSize(1100, 700));
    ~ClinicProgram();

    ClientesMascotas& list() const { return *m_list; }
    Mainform& host() const { return *m_host; }

    // A tool of the list, as the frame raises it (image name or letter).
    void tool(const char* name);
    // Every row (both name boxes empty do not empty a list built by hand).
    void listAll();
    // Selects the list's row whose column holds the id; False when unlisted.
    bool select(const char* column, int id);
    // The open client card, or nullptr.
    Cliente* clientCard() const;
    // Closes a card as Escape on it does, and lets it go.
    void closeCard(QWidget* card);
    // Runs posted events and deferred deletions.
    static void settle();

private:
    std::unique_ptr<Mainform> m_host;
    QPointer<ClientesMascotas> m_list;
};
