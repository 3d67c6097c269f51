// Postal-code look-ups: through the application server (a fake one here) and
// through the public web service (answers recorded in data/, served by a
// small HTTP server on loopback).

#include "CoreTestSupport.h"
#include "UtilTestSupport.h"

#include "core/UCEP.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Runs both postal-code look-ups against a bound address form and checks what they write to the
// record, the municipality label and the text colours. Address opens a record with one row and
// binds five controls to it; the server tests then supply a packet as the answer, while the web
// tests point the service setting at a loopback HTTP server. A successful look-up leaves the
// record in edit state with the filled controls in blue. A failed one must leave the starting row
// and label alone, which expectUnchanged() checks. The last test reads the settings without a
// form.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(VEMO_TEST_DATA_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Reads the palette's text colour, which the look-ups turn blue in the controls they fill.
QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::Text);
}

// An address record with the controls of a record form bound to it. The two
// combos are lookup lists over small lists of street types and states.
class Address : public ServerFixture {
protected:
    // Declaration order matters. The controls are created as children of form, so form must come
    // before them. Destruction runs in reverse: form deletes its controls first, while the source
    // and the datasets they are bound to still exist.
    ClientDataSet record;
    ClientDataSet tipos;
    ClientDataSet ufs;
    DataSource source;
    QWidget form;
    DBLookupComboBox* cmbTipo = new DBLookupComboBox(&form);
    DBLookupComboBox* cmbUF = new DBLookupComboBox(&form);
    DBEdit* edLogradouro = new DBEdit(&form);
    DBEdit* edBairro = new DBEdit(&form);
    DBEdit* edCodMunicipio = new DBEdit(&form);
    QLabel* lbMunicipio = new QLabel(&form);

    void SetUp() override
    {
        // The base set-up runs first, as the server and data module it provides are used by the
        // tests.
        ServerFixture::SetUp();
        tipos.AddField(QStringLiteral("Tipo"), FieldType::String, 20);
        tipos.CreateDataSet();
        // "Praça" is not plain ASCII, so this list is read as UTF-8. It must be in the list for
        // the combo to show the recorded answer's street type.
        for (const char* t : {"Rua", "Praça", "Avenida"})
            tipos.AppendRecord({QString::fromUtf8(t)});
        ufs.AddField(QStringLiteral("UF"), FieldType::String, 2);
        ufs.CreateDataSet();
        for (const char* uf : {"MG", "RJ", "SP"})
            ufs.AppendRecord({QString::fromLatin1(uf)});

        record.AddField(QStringLiteral("Tipo_Logradouro"), FieldType::String, 20);
        record.AddField(QStringLiteral("Logradouro"), FieldType::String, 60);
        record.AddField(QStringLiteral("Bairro"), FieldType::String, 60);
        record.AddField(QStringLiteral("Cod_Municipio"), FieldType::Integer);
        record.AddField(QStringLiteral("UF"), FieldType::String, 2);
        record.CreateDataSet();
        // Values follow the order of the AddField calls above. The row starts in browse state,
        // which expectUnchanged() relies on.
        record.AppendRecord({QStringLiteral("Rua"), QStringLiteral("Antiga"), QStringLiteral("Velho"), 3106200,
                             QStringLiteral("MG")});
        source.SetDataSet(&record);

        bind(cmbTipo, "Tipo_Logradouro");
        cmbTipo->SetListDataSet(&tipos);
        // Key and displayed text are the same column, so the record stores the words the combo
        // shows.
        cmbTipo->SetKeyField(QStringLiteral("Tipo"));
        cmbTipo->SetListField(QStringLiteral("Tipo"));
        bind(cmbUF, "UF");
        cmbUF->SetListDataSet(&ufs);
        cmbUF->SetKeyField(QStringLiteral("UF"));
        cmbUF->SetListField(QStringLiteral("UF"));
        bind(edLogradouro, "Logradouro");
        bind(edBairro, "Bairro");
        bind(edCodMunicipio, "Cod_Municipio");
        // The label is not bound to the record, which has no field for the town's name; a look-up
        // has to set it directly.
        lbMunicipio->setText(QStringLiteral("Belo Horizonte"));
    }

    // A template because combos and edits are different classes that offer the same two setters.
    template <typename C>
    void bind(C* control, const char* field)
    {
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
    }

    // Reads a field as text, so the integer municipality code is compared as "3106200".
    QString value(const char* field) const { return record.FieldByName(QString::fromLatin1(field))->AsString(); }

    // The record and the municipality label as they were set up.
    void expectUnchanged()
    {
        // Browse state proves that the look-up did not even begin an edit, beyond leaving the
        // values equal.
        EXPECT_EQ(record.State(), DataSetState::Browse);
        EXPECT_EQ(value("Tipo_Logradouro"), QStringLiteral("Rua"));
        EXPECT_EQ(value("Logradouro"), QStringLiteral("Antiga"));
        EXPECT_EQ(value("Bairro"), QStringLiteral("Velho"));
        EXPECT_EQ(value("Cod_Municipio"), QStringLiteral("3106200"));
        EXPECT_EQ(value("UF"), QStringLiteral("MG"));
        EXPECT_EQ(lbMunicipio->text(), QStringLiteral("Belo Horizonte"));
        EXPECT_NE(textColour(edLogradouro), QColor(Qt::blue));
    }

    // Passes the fixture's controls in the order the look-up expects; servidor() does the same for
    // the other route.
    bool web(const QString& cep)
    {
        return fPesquisaCEPWeb(cep, cmbTipo, cmbUF, edLogradouro, edBairro, edCodMunicipio, lbMunicipio);
    }
    bool servidor(const QString& cep)
    {
        return fPesquisaCEP(cep, cmbTipo, cmbUF, edLogradouro, edBairro, edCodMunicipio, lbMunicipio);
    }
};

// --- Application server -------------------------------------------------------------

const QList<FieldDef> kCepFields = {
    FieldDef{"Tipo_Logradouro", FieldType::String, 20}, FieldDef{"Logradouro", FieldType::String, 100},
    FieldDef{"Bairro", FieldType::String, 60},          FieldDef{"Cod_Municipio", FieldType::Integer},
    FieldDef{"Nome_Municipio", FieldType::String, 60},  FieldDef{"UF", FieldType::String, 2},
};

using CepServidor = Address;

TEST_F(CepServidor, FillsEveryFieldFromTheServersRow)
{
    answer("TServerMethods.fRetornaCEP",
           {Value::packet(packet(kCepFields, {{QStringLiteral("Avenida"), QStringLiteral("Rio Branco"),
                                               QStringLiteral("Centro"), 3304557, QStringLiteral("Rio de Janeiro"),
                                               QStringLiteral("RJ")}}))});
    EXPECT_TRUE(servidor(QStringLiteral("20090003")));

    // The code travels as one text parameter, which keeps leading zeros.
    EXPECT_EQ(server.lastCall().params, QList<Value>{Value::text("20090003")});
    // The look-up fills the fields but does not post, so saving or cancelling is left to the form.
    EXPECT_EQ(record.State(), DataSetState::Edit);
    EXPECT_EQ(value("Tipo_Logradouro"), QStringLiteral("Avenida"));
    EXPECT_EQ(value("Logradouro"), QStringLiteral("Rio Branco"));
    EXPECT_EQ(value("Bairro"), QStringLiteral("Centro"));
    EXPECT_EQ(value("Cod_Municipio"), QStringLiteral("3304557"));
    EXPECT_EQ(value("UF"), QStringLiteral("RJ"));
    // The town's name comes from the answer's Nome_Municipio, which has no counterpart in the
    // record.
    EXPECT_EQ(lbMunicipio->text(), QStringLiteral("Rio de Janeiro"));
    EXPECT_EQ(cmbUF->currentText(), QStringLiteral("RJ"));
    // The casts give the list one element type, since the controls have different classes.
    for (QWidget* w : {static_cast<QWidget*>(cmbTipo), static_cast<QWidget*>(cmbUF),
                       static_cast<QWidget*>(edLogradouro), static_cast<QWidget*>(edBairro),
                       static_cast<QWidget*>(edCodMunicipio)})
        EXPECT_EQ(textColour(w), QColor(Qt::blue)) << w->metaObject()->className();
    // The look-up uses the data module's shared scratch dataset and must close it afterwards.
    EXPECT_FALSE(dm.CdsTmp->Active());
}

TEST_F(CepServidor, UnknownCodeChangesNothing)
{
    // A packet with the fields but no rows is how an unknown code is answered.
    answer("TServerMethods.fRetornaCEP", {Value::packet(packet(kCepFields, {}))});
    EXPECT_FALSE(servidor(QStringLiteral("00000000")));
    expectUnchanged();
    EXPECT_FALSE(dm.CdsTmp->Active());
}

TEST_F(CepServidor, CodeOfAnotherLengthSendsNothing)
{
    // Seven digits, nine digits and none; any length other than eight is refused before the server
    // is called.
    for (const char* cep : {"2009000", "200900031", ""}) {
        EXPECT_FALSE(servidor(QString::fromLatin1(cep))) << cep;
    }
    EXPECT_TRUE(server.calls().isEmpty());
    expectUnchanged();
}

TEST_F(CepServidor, ServerErrorReachesTheCallerWithTheScratchDatasetClosed)
{
    // Loads the scratch dataset beforehand, so that finding it closed after the error shows that
    // the look-up closed it.
    dm.CdsTmp->SetData(packet(kCepFields, {}));
    fail("TServerMethods.fRetornaCEP", "Servidor indisponível");
    // The exception must pass through to the caller with the server's message unchanged.
    EXPECT_EQ(raised<DatabaseError>([&] { servidor(QStringLiteral("20090003")); }),
              QStringLiteral("Servidor indisponível"));
    EXPECT_FALSE(dm.CdsTmp->Active());
    expectUnchanged();
}

// --- Web service ------------------------------------------------------------------------

class CepWeb : public Address {
protected:
    SettingsScope settings;
    MiniHttpServer http;

    void SetUp() override
    {
        Address::SetUp();
        // Sends the look-up to the loopback server; this must be set before web() is called.
        settings.set(QStringLiteral("CEP/Endereco"), http.address());
        // In seconds; fractions are accepted, and the code reads the value back in milliseconds.
        settings.set(QStringLiteral("CEP/Timeout"), 1);
    }
    // Gives the same answer to any path. The handler holds copies of body and status, so it stays
    // valid after this method returns.
    void serve(const QByteArray& body, int status = 200)
    {
        http.setHandler([body, status](const QString&) { return MiniHttpServer::Reply{status, body}; });
    }
};

TEST_F(CepWeb, RecordedAnswerFillsTheAddress)
{
    serve(fixture(QStringLiteral("cep_01001000.xml")));
    EXPECT_TRUE(web(QStringLiteral("01001000")));

    // The requested path holds the code between /ws/ and /xml/.
    EXPECT_EQ(http.paths(), QStringList{QStringLiteral("/ws/01001000/xml/")});
    EXPECT_EQ(record.State(), DataSetState::Edit);
    // "Praça da Sé": the type word, then a street of two words.
    EXPECT_EQ(value("Tipo_Logradouro"), QStringLiteral("Praça"));
    // The text is split at the first space, so "da Sé" stays whole as the street.
    EXPECT_EQ(value("Logradouro"), QStringLiteral("da Sé"));
    EXPECT_EQ(value("Bairro"), QStringLiteral("Sé"));
    EXPECT_EQ(value("Cod_Municipio"), QStringLiteral("3550308"));
    EXPECT_EQ(value("UF"), QStringLiteral("SP"));
    EXPECT_EQ(lbMunicipio->text(), QStringLiteral("São Paulo"));
    EXPECT_EQ(cmbTipo->currentText(), QStringLiteral("Praça"));
    EXPECT_EQ(textColour(cmbUF), QColor(Qt::blue));
    EXPECT_EQ(textColour(edBairro), QColor(Qt::blue));
    // No override cursor may be left behind once the look-up returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CepWeb, StreetOfOneWordHasNoType)
{
    serve("<?xml version=\"1.0\"?><xmlcep><logradouro>Contorno</logradouro><bairro>Centro</bairro>"
          "<localidade>Belo Horizonte</localidade><uf>MG</uf><ibge>3106200</ibge></xmlcep>");
    EXPECT_TRUE(web(QStringLiteral("30110000")));
    // The type is cleared: the record started with "Rua", which must not stay beside the new
    // street.
    EXPECT_EQ(value("Tipo_Logradouro"), QString());
    EXPECT_EQ(value("Logradouro"), QStringLiteral("Contorno"));
    EXPECT_EQ(value("Bairro"), QStringLiteral("Centro"));
}

// Answers that leave every field as it was, with the cursor restored.
TEST_F(CepWeb, AnswersWithoutStreetChangeNothing)
{
    // The cut-short document already holds a complete street, so nothing may be written until the
    // whole answer has been parsed. The case with status 500 carries a good body, which shows that
    // the status alone is enough to refuse it.
    const struct {
        const char* name;
        QByteArray body;
        int status;
    } cases[] = {
        {"whole municipality (empty street)", fixture(QStringLiteral("cep_13290000.xml")), 200},
        {"unknown code (error document)", fixture(QStringLiteral("cep_99999999.xml")), 200},
        {"document cut short", "<?xml version=\"1.0\"?><xmlcep><logradouro>Rua A</logradouro><bairro>Cen", 200},
        {"not XML", "Bad Request", 200},
        {"error status", fixture(QStringLiteral("cep_01001000.xml")), 500},
        {"not found", QByteArray(), 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.body, c.status);
        // The code asked for is the same in each case; the answer served decides the outcome.
        EXPECT_FALSE(web(QStringLiteral("13290000")));
        expectUnchanged();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(CepWeb, CodeThatIsNotEightDigitsSendsNothing)
{
    serve(fixture(QStringLiteral("cep_01001000.xml")));
    // Three of these have exactly eight characters ("01001-00", "0100100a" and "../x/../"), so
    // checking the length is not enough. The last would also change the request path if it were
    // inserted there.
    for (const char* cep : {"0100100", "010010000", "01001-00", "0100100a", "../x/../", ""}) {
        EXPECT_FALSE(web(QString::fromLatin1(cep))) << cep;
    }
    // A good answer is on offer, so an empty list of paths shows that the refusal came before any
    // request.
    EXPECT_TRUE(http.paths().isEmpty());
    expectUnchanged();
}

TEST_F(CepWeb, ServiceThatNeverAnswersTimesOut)
{
    http.setSilent(true);
    // Half a second, that is 500 ms.
    settings.set(QStringLiteral("CEP/Timeout"), 0.5);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(web(QStringLiteral("01001000")));
    // The lower bound allows 50 ms for timer inaccuracy. The upper bound lies below the default of
    // 5000 ms, so it fails if the setting is ignored.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 3000);
    // One request arrived, so the look-up did reach the server and did not try again after the
    // timeout.
    EXPECT_EQ(http.paths().size(), 1);
    expectUnchanged();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CepWeb, ServiceNotReachableChangesNothing)
{
    // Nothing listens on this port, so the connection itself fails, unlike the silent server
    // above.
    settings.set(QStringLiteral("CEP/Endereco"), QStringLiteral("http://127.0.0.1:%1").arg(UnusedPort()));
    EXPECT_FALSE(web(QStringLiteral("01001000")));
    expectUnchanged();
}

TEST(CepSettings, DefaultsWhenTheFileSaysNothing)
{
    SettingsScope settings;
    EXPECT_EQ(fEnderecoServicoCEP(), QStringLiteral("https://viacep.com.br"));
    EXPECT_EQ(fTimeoutServicoCEP(), 5000);
    // Zero does not mean "no wait" or "no limit"; it falls back to the default.
    settings.set(QStringLiteral("CEP/Timeout"), 0);
    EXPECT_EQ(fTimeoutServicoCEP(), 5000);
    // Seconds with a fraction become milliseconds: 2.5 gives 2500.
    settings.set(QStringLiteral("CEP/Timeout"), 2.5);
    EXPECT_EQ(fTimeoutServicoCEP(), 2500);
}

} // namespace
