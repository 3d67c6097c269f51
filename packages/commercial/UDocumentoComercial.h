#pragma once
// What the commercial documents (the quote and order, the service order and
// its delivery receipt) share: their labels and boxes, the place-of-service
// block, and the e-mail mode that exports the document to the program's TMP
// folder and has the server mail it.

#include "platform/remote/ServerProxy.h"

#include <QFont>
#include <QString>

#include <functional>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportShape;
} // namespace vemo

namespace vemo::packs {

// The server's mailing of the commercial documents (class TDMComercial):
// the server reads sender and recipients from the document and sends with
// the installation's settings; the user's text of a failure, empty when sent.
class TDMComercialEmailClient : public remote::ServerProxy {
public:
    explicit TDMComercialEmailClient(remote::RemoteConnection* connection)
      : ServerProxy(connection, QStringLiteral("TDMComercial"))
    {
    }
    QString fEnviaEmailPedido(qint32 iID_Empresa, qint32 iID_Pedido, const QString& sNomeAnexo, const QByteArray& Anexo)
    {
        return call<QString>("fEnviaEmailPedido", iID_Empresa, iID_Pedido, sNomeAnexo, Anexo);
    }
    QString fEnviaEmailOS(qint32 iID_Empresa, qint32 iID_OS, const QString& sNomeAnexo, const QByteArray& Anexo)
    {
        return call<QString>("fEnviaEmailOS", iID_Empresa, iID_OS, sNomeAnexo, Anexo);
    }
};

class TQRFrm_Documento;

// The document's report QuickRep1 over Cds, titled sTitulo like its form
// (fNovoRelatorioFicha), previewed maximised; applying the printer settings
// keeps the page total of the launcher's prepare (the frame's handler).
Report* fNovoRelatorioComercial(TQRFrm_Documento* Form, const QString& sTitulo, ClientDataSet* Cds);

// The service order's items (OS_Itens with their products, one row each) with
// the client, the place of service and, from the order item each was taken
// from, the client's purchase order; sColunas and sJuncoes add what a
// document needs (aliases OS, OSI, C, S). Bound as :ID_Empresa and :ID_OS.
QString fSQLItensOS(const QString& sColunas, const QString& sJuncoes, const QString& sOrdem);
// Refuses a service order the query above found no row for (missing, or with
// no items): its prints have nothing to show.
void pExigeItensOS(ClientDataSet* Cds);

// Arial of dPontos, bold when asked.
QFont fFonteDocumento(double dPontos, bool bNegrito = false);
// A label of the band, 16 high.
ReportLabel* fRotulo(Band* Banda, const QString& sNome, double x, double y, double w, const QString& sTexto,
                     const QFont& Fonte, Qt::Alignment Alinhamento = Qt::AlignLeft);
// A framed box (no fill).
ReportShape* fCaixa(Band* Banda, const QString& sNome, double x, double y, double w, double h);
// A horizontal rule.
ReportShape* fLinha(Band* Banda, double x, double y, double w);

// The place-of-service block: at the client itself (ID_Local below 1) the
// client's name, document, trade name and address; at a site its name
// (Nome_Local), the client's trade name, the site's document (SCNPJ) and the
// site's address columns (prefix "S"). The complement only when not empty;
// documents and postal codes through their masks.
struct RotulosLocal {
    ReportLabel* Nome = nullptr;
    ReportLabel* Cnpj = nullptr;
    ReportLabel* Fantasia = nullptr;
    ReportLabel* Endereco = nullptr;
    ReportLabel* Numero = nullptr;
    ReportLabel* Complemento = nullptr;
    ReportLabel* Bairro = nullptr;
    ReportLabel* Cidade = nullptr;
    ReportLabel* UF = nullptr;
    ReportLabel* CEP = nullptr;
};
// Builds the block's captions and labels in the band from y on (four lines
// of 18).
RotulosLocal fCriaLocal(Band* Banda, double y, const QString& sSufixo = {});
void pPreencheLocal(const RotulosLocal& R, ClientDataSet* Cds, const QString& sMascaraCliente);

// The client block of the service order and the order: the heading
// "Cliente", the client's name, document and trade name, the place of
// service (fCriaLocal, 60 below) and the contact's name, e-mail and phone
// (156 below), ruled 178 below y. The document's caption is named
// sNomeCapCnpj (none when empty).
struct RotulosCliente {
    ReportLabel* Nome = nullptr;
    ReportLabel* CapCnpj = nullptr;
    ReportLabel* Cnpj = nullptr;
    ReportLabel* Fantasia = nullptr;
    RotulosLocal Local;
    ReportLabel* Contato = nullptr;
    ReportLabel* Email = nullptr;
    ReportLabel* Telefone = nullptr;
};
RotulosCliente fCriaCliente(Band* Banda, double y, const QString& sNomeCapCnpj = {});
// Fills the block from the row: name (Nome_Cliente), document (CNPJ through
// sMascaraCliente), trade name, place of service, contact (Nome_Contato,
// EMAILCONTATO) and the phone sFone through sMascaraFone.
void pPreencheCliente(const RotulosCliente& R, ClientDataSet* Cds, const QString& sMascaraCliente,
                      const QString& sFone, const QString& sMascaraFone);

// The letterhead of the service order and its delivery receipt, drawn into
// the band from x on: the logo (127 x 83), the company's name in Times New
// Roman 16 grey 6F6F6F (49 high on two lines when one does not hold it, else
// 27 high at top 15) and its address; the contact line goes to the footer's
// label. Filled by pPreencheTimbre from the company's row (kSQLEmpresaFicha).
struct Timbre {
    ReportImage* Logo = nullptr;
    ReportLabel* Nome = nullptr;
    ReportLabel* Endereco = nullptr;
    ReportLabel* Contato = nullptr;
};
Timbre fCriaTimbre(Band* Cabecalho, Band* Rodape, double x, double w, const QString& sSufixo = {});
void pPreencheTimbre(const Timbre& T, int iID_Empresa, ClientDataSet* CdsEmpresa);

// The e-mail mode: exports the report to sArquivo in the program's folder
// "TMP" (created when missing; the file stays there) under the hourglass;
// when the load succeeded (bCarregou, asked after the export) hands the PDF
// to fEnvia and shows "E-mail enviado com sucesso!", or the failure text
// and aborts. A report whose data did not load is not mailed.
void pEnviaDocumentoEmail(Report& Relatorio, const QString& sArquivo, const std::function<bool()>& bCarregou,
                          const std::function<QString(const QString& sNome, const QByteArray& Pdf)>& fEnvia);

} // namespace vemo::packs
