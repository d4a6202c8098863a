// The save of a card with 40 bound controls (texts, amounts, whole numbers,
// dates, times, yes/no, an id combo and a label) through the form binding,
// against the same 40 values written by one hand-written UPDATE with bound
// parameters on the same connection. Every iteration changes all 40 values;
// a second case saves a form that matches the row (reading and comparing
// only). The embedded engine always runs; the server engine when
// ORVELA_TEST_PG_PORT names a running test cluster.
#include "CAdo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUuid>
#include <QVector>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Turns a control number from 1 to 40 into its column name: a prefix for the kind of value plus
// the number padded to two digits, so 7 gives sTexto07, 23 gives nImporte23 and 39 gives
// nIdTipo39. The same number ranges are repeated in columnType, the Card constructor, fill and
// values, so a moved boundary has to move in all of them.
QString columnName(int i)
{
    const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
    if (i <= 20)
        return QStringLiteral("sTexto") + n;
    if (i <= 25)
        return QStringLiteral("nImporte") + n;
    if (i <= 30)
        return QStringLiteral("nCantidad") + n;
    if (i <= 34)
        return QStringLiteral("dFecha") + n;
    if (i <= 36)
        return QStringLiteral("hHora") + n;
    if (i <= 38)
        return QStringLiteral("bMarca") + n;
    if (i == 39)
        return QStringLiteral("nIdTipo") + n;
    return QStringLiteral("sEtiqueta") + n;
}

QString columnType(int i)
{
    // The label's column 40 is text like the first twenty. The tests run in order, so 23 fails
    // this one and is caught by the FLOAT test, while 26 to 36 and 39 fall through to INT: dates
    // and times are kept as whole numbers, for instance 20240131 and 930.
    if (i <= 20 || i == 40)
        return QStringLiteral("NVARCHAR(50)");
    if (i <= 25)
        return QStringLiteral("FLOAT");
    if (i <= 38 && i >= 37)
        return QStringLiteral("BIT");
    return QStringLiteral("INT");
}

QString createTable()
{
    // The identity key starts at 1, so the single row inserted after this statement is the one
    // that saveQuery and the hand-written UPDATE address.
    QString sql = QStringLiteral("CREATE TABLE Fichas (nIdFicha INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50)");
    for (int i = 1; i <= 40; ++i)
        sql += QStringLiteral(", ") + columnName(i) + QLatin1Char(' ') + columnType(i);
    return sql + QLatin1Char(')');
}

// The card: 40 controls, each bound to its column.
struct Card
{
    // Owns the controls through Qt's parent link; the raw pointers below only refer to them and
    // are valid while the form lives.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QVector<QLineEdit*> edits;
    QVector<QCheckBox*> checks;
    QComboBox* combo = nullptr;
    QLabel* label = nullptr;

    Card()
    {
        form->setObjectName(QStringLiteral("frmFicha"));
        for (int i = 1; i <= 40; ++i) {
            QWidget* w = nullptr;
            if (i <= 36) {
                auto* e = new QLineEdit(form.get());
                edits << e;
                w = e;
            } else if (i <= 38) {
                auto* c = new QCheckBox(form.get());
                checks << c;
                w = c;
            } else if (i == 39) {
                combo = new QComboBox(form.get());
                // Item data runs from 1 while indexes run from 0, so index 3 carries id 4 and
                // index 11 carries id 12, the two that fill selects and values() lists.
                for (int k = 1; k <= 20; ++k)
                    combo->addItem(QStringLiteral("Tipo %1").arg(k), qint64(k));
                w = combo;
            } else {
                label = new QLabel(form.get());
                w = label;
            }
            w->setObjectName(QStringLiteral("ctl%1_TX").arg(i));
            w->setProperty("Tag", columnName(i));
        }
    }

    // Two sets of values, so that each save changes every field.
    void fill(int set)
    {
        // Amounts are typed with a decimal comma, as in 1021,25 for control 21 of set 0; both
        // engines are set to "es" before they read this text. edits[i - 1] is control i because
        // the constructor appends in that order.
        for (int i = 1; i <= 36; ++i) {
            QLineEdit* e = edits[i - 1];
            if (i <= 20)
                e->setText(QStringLiteral("Texto %1 del juego %2").arg(i).arg(set));
            else if (i <= 25)
                e->setText(QStringLiteral("%1,%2").arg(1000 + i).arg(set == 0 ? 25 : 75));
            else if (i <= 30)
                e->setText(QString::number(i * 10 + set));
            else if (i <= 34)
                e->setText(set == 0 ? QStringLiteral("31/01/2024") : QStringLiteral("29/02/2024"));
            else
                e->setText(set == 0 ? QStringLiteral("09:30") : QStringLiteral("17:45"));
        }
        for (QCheckBox* c : checks)
            c->setChecked(set == 1);
        combo->setCurrentIndex(set == 0 ? 3 : 11);
        label->setText(QStringLiteral("Etiqueta %1").arg(set));
    }

    // The same values as fill(set) writes, in the columns' types.
    QVector<QVariant> values(int set) const
    {
        // Position counts here: element i - 1 goes to column i. 31/01/2024 becomes 20240131, 09:30
        // becomes 930 and 1021,25 becomes 1021.25, which a double holds exactly.
        QVector<QVariant> v;
        for (int i = 1; i <= 40; ++i) {
            if (i <= 20)
                v << QStringLiteral("Texto %1 del juego %2").arg(i).arg(set);
            else if (i <= 25)
                v << (1000 + i + (set == 0 ? 0.25 : 0.75));
            else if (i <= 30)
                v << qint32(i * 10 + set);
            else if (i <= 34)
                v << qint32(set == 0 ? 20240131 : 20240229);
            else if (i <= 36)
                v << qint32(set == 0 ? 930 : 1745);
            else if (i <= 38)
                v << (set == 1);
            else if (i == 39)
                v << qint32(set == 0 ? 4 : 12);
            else
                v << QStringLiteral("Etiqueta %1").arg(set);
        }
        return v;
    }
};

const QString saveQuery = QStringLiteral("SELECT * FROM Fichas WHERE nIdFicha = 1");

// One data object per engine for the whole run, with the table and its row.
struct Engine
{
    std::unique_ptr<CAdo> ado;
    bool ready = false;
};

Engine& embedded()
{
    // Declared before the engine, so it is destroyed after it: the directory with the database
    // file outlives the object that uses the file.
    static QTemporaryDir dir;
    // The lambda runs once, at the first call. Benchmarks call engine() ahead of their loops, so
    // creating the file, table and row is not timed.
    static Engine e = [] {
        Engine engine;
        const QString file = dir.filePath(QStringLiteral("bench.mdb"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);  // an empty file is an empty database
        f.close();
        engine.ado = std::make_unique<CAdo>();
        engine.ado->setLang(QStringLiteral("es"));
        engine.ado->Setup(0, file);
        engine.ado->Execute(createTable());
        engine.ado->Execute(QStringLiteral("INSERT INTO Fichas (sLock) VALUES (' ')"));
        engine.ready = true;
        return engine;
    }();
    return e;
}

QString pgServerName()
{
    return qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1")) + QLatin1Char(',')
        + qEnvironmentVariable("ORVELA_TEST_PG_PORT");
}

QString& pgDatabase()
{
    // Empty until server() first runs. dropServerDatabase takes an empty name as the sign that
    // there is nothing to drop.
    static QString name;
    return name;
}

Engine& server()
{
    static Engine e = [] {
        Engine engine;
        const QString user = qEnvironmentVariable("ORVELA_TEST_PG_USER");
        const QString password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD");
        // Twelve hex digits of a random UUID keep runs on the same cluster from meeting in one
        // database name.
        pgDatabase() = QStringLiteral("orvela_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        {
            // The new database cannot be connected to before it exists, so a short-lived object on
            // the postgres database creates it and is gone when the block ends.
            CAdo admin;
            admin.setLang(QStringLiteral("0"));
            admin.Setup(1, QStringLiteral("postgres|") + pgServerName(), user, password);
            admin.Execute(QStringLiteral("CREATE DATABASE ") + pgDatabase());
        }
        engine.ado = std::make_unique<CAdo>();
        engine.ado->setLang(QStringLiteral("es"));
        engine.ado->Setup(1, pgDatabase() + QLatin1Char('|') + pgServerName(), user, password);
        engine.ado->Execute(createTable());
        engine.ado->Execute(QStringLiteral("INSERT INTO Fichas (sLock) VALUES (' ')"));
        engine.ready = true;
        return engine;
    }();
    return e;
}

void dropServerDatabase()
{
    // Without this test the server() call below would run the whole set-up just to undo it, even
    // with no port set.
    if (pgDatabase().isEmpty())
        return;
    // PostgreSQL refuses to drop a database that other sessions are using, so the benchmark's
    // object goes first. The DROP is sent from the postgres database, as a session cannot drop its
    // own.
    server().ado.reset();
    CAdo admin;
    admin.setLang(QStringLiteral("0"));
    admin.Setup(1, QStringLiteral("postgres|") + pgServerName(), qEnvironmentVariable("ORVELA_TEST_PG_USER"),
                qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD"));
    admin.Execute(QStringLiteral("DROP DATABASE ") + pgDatabase());
}

void SaveChangedForm(benchmark::State& state, Engine& (*engine)())
{
    CAdo& ado = *engine().ado;
    Card card;
    int set = 0;
    for (auto _ : state) {
        // Filling the widgets is kept out of the time. The set alternates 0, 1, 0, 1, so two
        // iterations in a row save different values.
        state.PauseTiming();
        card.fill(set);
        set ^= 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ado.SendData_Frm_To_Db(card.form.get(), saveQuery));
    }
    state.counters["controls"] = 40;
}

void SaveUnchangedForm(benchmark::State& state, Engine& (*engine)())
{
    CAdo& ado = *engine().ado;
    Card card;
    card.fill(0);
    // Puts set 0 in the row before timing starts; otherwise the first timed save could still have
    // differences to write.
    ado.SendData_Frm_To_Db(card.form.get(), saveQuery);
    for (auto _ : state)
        benchmark::DoNotOptimize(ado.SendData_Frm_To_Db(card.form.get(), saveQuery));
}

void LoadForm(benchmark::State& state, Engine& (*engine)())
{
    CAdo& ado = *engine().ado;
    Card card;
    for (auto _ : state)
        benchmark::DoNotOptimize(ado.SendData_Db_To_Frm(card.form.get(), saveQuery));
}

// The same 40 values in one UPDATE with bound parameters, values already in
// their columns' types: what the binding adds on top is reading, converting
// and checking the controls, and finding the row by its original values.
void HandWrittenUpdate(benchmark::State& state, Engine& (*engine)())
{
    AdoConnection* conn = engine().ado->GetConnection();
    QString sql = QStringLiteral("UPDATE Fichas SET ");
    // Placeholders follow column order 1 to 40, the order in which values() lists its elements;
    // the binding is by position.
    for (int i = 1; i <= 40; ++i)
        sql += (i > 1 ? QStringLiteral(", ") : QString()) + columnName(i) + QStringLiteral(" = ?");
    sql += QStringLiteral(" WHERE nIdFicha = 1");
    Card card;
    // Both parameter lists are built ahead, so the loop times the UPDATE and not the making of
    // variants.
    const QVector<QVariant> sets[2] = {card.values(0), card.values(1)};
    int set = 0;
    for (auto _ : state) {
        qint64 affected = 0;
        conn->Execute(sql, sets[set], affected);
        set ^= 1;
        benchmark::DoNotOptimize(affected);
    }
}

// Passes the engine on as a function, not an object, so its database is opened by the first
// benchmark that runs and not at registration.
void registerEngine(const char* name, Engine& (*engine)())
{
    const std::string n(name);
    benchmark::RegisterBenchmark((n + "/SendData_Frm_To_Db_40Changed").c_str(), SaveChangedForm, engine)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/SendData_Frm_To_Db_40Unchanged").c_str(), SaveUnchangedForm, engine)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/SendData_Db_To_Frm_40").c_str(), LoadForm, engine)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((n + "/HandWrittenUpdate_40").c_str(), HandWrittenUpdate, engine)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, whose constructor picks the platform plugin; offscreen lets the
    // widgets exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerEngine("Embedded", embedded);
    if (!qEnvironmentVariableIsEmpty("ORVELA_TEST_PG_PORT"))
        registerEngine("Server", server);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropServerDatabase();
    // Releases the object while the QApplication still exists, instead of leaving it to static
    // destruction after main.
    embedded().ado.reset();
    return 0;
}
