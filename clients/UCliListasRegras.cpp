#include "UCliListasRegras.h"

#include "core/rules/UTextos.h"

namespace vemo::clients {

namespace {

int inteiro(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

bool feSocialAtivo(const QVariant& vInstalacao, const QVariant& vCliente)
{
    return vInstalacao.toString().trimmed() == QStringLiteral("0") && vCliente.toString().trimmed() == QStringLiteral("0");
}

ObrigatoriosLotacao fObrigatoriosLotacao(int iTipo, int iLocalAmb, bool beSocial, bool bNovo)
{
    ObrigatoriosLotacao o;
    if (iTipo == 2) {
        o.codAmb = beSocial;
        o.S1060 = beSocial;
        o.estabelecimento = true;
        o.codLotacao = iLocalAmb == 2;
    } else {
        o.nroDocto = bNovo;
    }
    return o;
}

QString fChaveNome(const QString& sTexto)
{
    QString s = fRemoveAcentos(sTexto).toUpper();
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

bool fVerificaAlterado(const QString& sLembrado, const QString& sDigitado)
{
    return !sDigitado.trimmed().isEmpty() && fChaveNome(sDigitado) != fChaveNome(sLembrado);
}

bool fContratoDestacado(const QVariant& vID_Local, const QVariant& vID_Contrato, const QVariant& vID_ContratoSub,
                        const QVariant& vContratoCliente)
{
    const int contrato = inteiro(vID_Contrato);
    if (inteiro(vID_Local) > 0 && contrato == inteiro(vID_ContratoSub))
        return true;
    return !vContratoCliente.isNull() && contrato == inteiro(vContratoCliente);
}

QColor fCorContrato()
{
    return QColor(0xF2, 0x92, 0x00);
}

QString fRecusaNovoMapa(int iStatus_PPRA, int iStatus_LTCAT, int iStatus_PCMSO)
{
    const QString inicio = QStringLiteral("Não é possível incluir um novo mapeamento de riscos. ");
    if (iStatus_PPRA == 0)
        return inicio + QStringLiteral("Existe um mapeamento em aberto.");
    if (iStatus_PPRA == 1)
        return inicio + QStringLiteral("Existe um PPRA em andamento.");
    if (iStatus_LTCAT == 1)
        return inicio + QStringLiteral("Existe um LTCAT em andamento.");
    if (iStatus_PCMSO == 1)
        return inicio + QStringLiteral("Existe um PCMSO em andamento.");
    return {};
}

DataPacket fLinhasComSalvo(const DataPacket& Mostradas, const DataPacket& Salvo, const QString& sChave,
                           const QVariant& vID)
{
    const int chaveSalvo = Salvo.fieldIndex(sChave);
    const Row* salvo = nullptr;
    for (const Row& r : Salvo.rows) {
        if (chaveSalvo >= 0 && r.value(chaveSalvo) == vID) {
            salvo = &r;
            break;
        }
    }
    if (!salvo)
        return Mostradas;
    if (Mostradas.fields.isEmpty()) {
        DataPacket so{Salvo.fields, {}};
        so.rows.push_back(*salvo);
        return so;
    }
    // The saved row in the fields of the list, by name.
    Row linha;
    for (const FieldDef& f : Mostradas.fields) {
        const int i = Salvo.fieldIndex(f.name);
        linha.append(i >= 0 ? salvo->value(i) : QVariant());
    }
    DataPacket resultado{Mostradas.fields, {}};
    const int chave = Mostradas.fieldIndex(sChave);
    bool colocado = false;
    for (const Row& r : Mostradas.rows) {
        if (chave >= 0 && r.value(chave) == vID) {
            if (!colocado)
                resultado.rows.push_back(linha);
            colocado = true;
        } else {
            resultado.rows.push_back(r);
        }
    }
    if (!colocado)
        resultado.rows.push_back(linha);
    return resultado;
}

} // namespace vemo::clients
