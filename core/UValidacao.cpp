#include "UValidacao.h"

#include "UConversoes.h"
#include "UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLabel>

#include <optional>

namespace vemo {

namespace {

void setCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->adjustSize();
}

} // namespace

bool fValidaCPF(const QString& sCPF)
{
    if (!fCPFValido(sCPF))
        MsgBoxAbort(QStringLiteral("Número do CPF inválido!"));
    return true;
}

bool fValidaCNPJ(const QString& sCNPJ)
{
    if (!fCNPJValido(sCNPJ))
        MsgBoxAbort(QStringLiteral("Número do CNPJ inválido!"));
    return true;
}

bool fValidaPIS(const QString& sPIS)
{
    if (!fPISValido(sPIS))
        MsgBoxAbort(QStringLiteral("Número do PIS inválido!"));
    return true;
}

quint16 fDocumentoDuplicado(const QString& sNroDocto, qint16 iTipo)
{
    // A CNPJ is stored with its letters in upper case.
    const QString numero = iTipo == 1 ? fCNPJMaiusculo(sNroDocto) : sNroDocto;
    QString descricao;
    switch (iTipo) {
    case 0:
        fValidaCPF(numero);
        descricao = QStringLiteral("Número de CPF ") + numero;
        break;
    case 1:
        fValidaCNPJ(numero);
        descricao = QStringLiteral("Número de CNPJ ") + numero;
        break;
    case 2:
        descricao = QStringLiteral("Número de CAEPF ") + numero;
        break;
    case 3:
        descricao = QStringLiteral("Número CNO ") + numero;
        break;
    default:
        break;
    }

    const QString sql = QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = ") + QuotedStr(numero)
                        + QStringLiteral(" AND NroDocto_Obrig = 0");
    if (fExisteServer(sql, QStringLiteral("ID_Pessoa"), QString()).isEmpty())
        return 0;

    const bool continuar = Confirma(QStringLiteral("Este ") + descricao
                                    + QStringLiteral(" já existe no seu cadastro. Caso decida continuar com a "
                                                     "alteração, o sistema irá duplicar o registro, deixando o "
                                                     "cadastro já existente como principal. Deseja continuar?"));
    return continuar ? 1 : 2;
}

void pMasktpInsc(Field* tpInsc, Field* nrInsc, QLabel* lbCaption, QWidget* proximo)
{
    struct Insc {
        QString caption;
        QString mask;
    };
    std::optional<Insc> insc;
    switch (tpInsc->AsInteger()) {
    case 0:
        insc = Insc{QStringLiteral("Número CPF"), fMascaraDocumento(0)};
        break;
    case 1:
        insc = Insc{QStringLiteral("Número CNPJ"), fMascaraDocumento(1)};
        break;
    case 2:
        insc = Insc{QStringLiteral("Número CAEPF"), fMascaraDocumento(2)};
        break;
    case 3:
        insc = Insc{QStringLiteral("Número CNO"), QString()};
        break;
    default:
        break;
    }
    if (insc) {
        setCaption(lbCaption, insc->caption);
        nrInsc->SetEditMask(insc->mask);
    }
    proximo->move(lbCaption->x() + lbCaption->width() + 5, proximo->y());
}

void pGuardaCCM(Field* ccm)
{
    if (!ccm || ccm->IsNull() || !ccm->DataSet() || !ccm->DataSet()->IsEditing())
        return;
    const QString guardado = fCCMArmazenado(ccm->AsString());
    if (guardado != ccm->AsString())
        ccm->SetAsString(guardado);
}

void pMaskTipoPessoa(Field* tipoPessoa, Field* nroDocto, Field* ieRG, Field* terceiro, QLabel* lbNroDocto,
                     QLabel* lbIeRG, QLabel* lbTerceiro, QComboBox* cbx1, QComboBox* cbx2)
{
    struct Tipo {
        QString docto;
        QString registro;
        QString terceiro;
        QString maskDocto;
        QString maskTerceiro;
    };
    const int tipo = tipoPessoa->AsInteger();
    std::optional<Tipo> t;
    switch (tipo) {
    case 0:
        t = Tipo{QStringLiteral("Nº CPF"), QStringLiteral("Nº do RG"), QStringLiteral("Nº NIT"),
                 fMascaraDocumento(0), QStringLiteral("999.99999.99-9;0; ")};
        break;
    case 1:
        t = Tipo{QStringLiteral("Nº CNPJ"), QStringLiteral("Nº Insc. Estadual"), QStringLiteral("Nº CCM"),
                 fMascaraDocumento(1), QString()};
        break;
    case 2:
        t = Tipo{QStringLiteral("Nº CAEPF"), QStringLiteral("Nº Insc. Estadual"), QStringLiteral("Nº CCM"),
                 fMascaraDocumento(2), QString()};
        break;
    default:
        break;
    }
    if (t) {
        setCaption(lbNroDocto, t->docto);
        nroDocto->SetDisplayLabel(t->docto);
        setCaption(lbIeRG, t->registro);
        ieRG->SetDisplayLabel(t->registro);
        setCaption(lbTerceiro, t->terceiro);
        nroDocto->SetEditMask(t->maskDocto);
        terceiro->SetEditMask(t->maskTerceiro);
    }
    cbx1->setEnabled(tipo > 0);
    cbx2->setEnabled(tipo > 0);
}

} // namespace vemo
