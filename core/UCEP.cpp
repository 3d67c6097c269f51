#include "UCEP.h"

#include "UDM1.h"
#include "UServerClasses.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/DataAwareControl.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <optional>

namespace vemo {

namespace {

// What a look-up found, as texts.
struct Endereco {
    QString tipoLogradouro;
    QString logradouro;
    QString bairro;
    QString codMunicipio;
    QString nomeMunicipio;
    QString uf;
};

struct Controles {
    QWidget* tipoLogradouro;
    QWidget* uf;
    QWidget* logradouro;
    QWidget* bairro;
    QWidget* codMunicipio;
    QWidget* municipio;
};

bool cepValido(const QString& sCEP)
{
    if (sCEP.size() != 8)
        return false;
    for (const QChar c : sCEP) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

Field* campoDe(QWidget* control)
{
    auto* dataAware = dynamic_cast<DataAwareControl*>(control);
    Field* field = dataAware ? dataAware->field() : nullptr;
    if (!field)
        RaiseDatabaseError(QStringLiteral("Field '%1' not found")
                               .arg(dataAware ? dataAware->dataField() : control->objectName()));
    return field;
}

void fonteAzul(QWidget* control)
{
    QPalette palette = control->palette();
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, Qt::blue);
    control->setPalette(palette);
}

void escreve(QWidget* control, const QString& value)
{
    campoDe(control)->SetAsString(value);
    fonteAzul(control);
}

// Writes the address into the fields of the controls, the record put in edit
// through the street-type combo's dataset.
void preenche(const Endereco& e, const Controles& c)
{
    ClientDataSet* dataSet = campoDe(c.tipoLogradouro)->DataSet();
    if (!dataSet->IsEditing())
        dataSet->Edit();
    escreve(c.tipoLogradouro, e.tipoLogradouro);
    escreve(c.logradouro, e.logradouro);
    escreve(c.bairro, e.bairro);
    escreve(c.codMunicipio, e.codMunicipio);
    c.municipio->setProperty("text", e.nomeMunicipio);
    escreve(c.uf, e.uf);
}

// The body of a successful GET, or nothing (error status, network error, no
// answer within the time limit). User input is held back while it waits.
std::optional<QByteArray> httpGet(const QUrl& url, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    const auto release = qScopeGuard([reply] { delete reply; });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return std::nullopt;
    return reply->readAll();
}

// The service's answer: the texts of the root element's children; nothing
// when the document cannot be read or holds no street.
std::optional<Endereco> leXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement())
        return std::nullopt;
    std::optional<QString> logradouro;
    Endereco e;
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == u"logradouro")
            logradouro = text;
        else if (name == u"bairro")
            e.bairro = text;
        else if (name == u"ibge")
            e.codMunicipio = text;
        else if (name == u"localidade")
            e.nomeMunicipio = text;
        else if (name == u"uf")
            e.uf = text;
    }
    // The whole document must be well formed, not only the part read.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError() || !logradouro || logradouro->isEmpty())
        return std::nullopt;
    // "Rua Doutor Arnaldo": the type word before the first blank, the street
    // after it; a street of one word has no type.
    const qsizetype blank = logradouro->indexOf(u' ');
    if (blank < 0) {
        e.logradouro = *logradouro;
    } else {
        e.tipoLogradouro = logradouro->left(blank);
        e.logradouro = logradouro->mid(blank + 1);
    }
    return e;
}

} // namespace

QString fEnderecoServicoCEP()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("CEP/Endereco"), QStringLiteral("https://viacep.com.br")).toString();
}

int fTimeoutServicoCEP()
{
    QSettings settings(remote::SettingsFilePath(), QSettings::IniFormat);
    const double seconds = settings.value(QStringLiteral("CEP/Timeout"), 5).toDouble();
    return seconds > 0 ? qRound(seconds * 1000) : 5000;
}

bool fConsultaCEPServer(const QString& sCEP, const std::function<void(ClientDataSet&)>& fn)
{
    if (sCEP.size() != 8)
        return false;
    ClientDataSet* cds = DM1->CdsTmp;
    const auto fechaTmp = qScopeGuard([cds] {
        if (cds->Active())
            cds->EmptyDataSet();
        cds->Close();
    });
    {
        TServerMethodsClient proxy(DM1->SQLConn);
        cds->SetData(proxy.fRetornaCEP(sCEP).decode());
    }
    if (cds->IsEmpty())
        return false;
    fn(*cds);
    return true;
}

bool fPesquisaCEP(const QString& sCEP, QWidget* CmbTipo_Logradouro, QWidget* CmbUF, QWidget* EdLogradouro,
                  QWidget* EdBairro, QWidget* EdCod_Municipio, QWidget* Municipio)
{
    return fConsultaCEPServer(sCEP, [&](ClientDataSet& cds) {
        const auto valor = [&cds](const char* name) { return cds.FieldByName(QString::fromLatin1(name))->AsString(); };
        preenche(Endereco{valor("Tipo_Logradouro"), valor("Logradouro"), valor("Bairro"), valor("Cod_Municipio"),
                          valor("Nome_Municipio"), valor("UF")},
                 Controles{CmbTipo_Logradouro, CmbUF, EdLogradouro, EdBairro, EdCod_Municipio, Municipio});
    });
}

bool fPesquisaCEPWeb(const QString& sCEP, QWidget* CmbTipo_Logradouro, QWidget* CmbUF, QWidget* EdLogradouro,
                     QWidget* EdBairro, QWidget* EdCod_Municipio, QWidget* Municipio)
{
    // Only digits reach the address, so the code cannot change its path.
    if (!cepValido(sCEP))
        return false;
    CursorEspera cursor(Qt::BusyCursor);
    QString base = fEnderecoServicoCEP();
    while (base.endsWith(u'/'))
        base.chop(1);
    const auto body = httpGet(QUrl(base + QStringLiteral("/ws/") + sCEP + QStringLiteral("/xml/")),
                              fTimeoutServicoCEP());
    const auto endereco = body ? leXml(*body) : std::nullopt;
    if (!endereco)
        return false;
    preenche(*endereco, Controles{CmbTipo_Logradouro, CmbUF, EdLogradouro, EdBairro, EdCod_Municipio, Municipio});
    return true;
}

} // namespace vemo
